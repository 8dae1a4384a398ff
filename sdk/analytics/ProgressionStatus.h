#pragma once
// ProgressionStatus: the analytics SDK's status of a progression event.

#include <cstdint>
#include <string_view>

enum class ProgressionStatus : std::int32_t {
    Undefined = 0,
    Start = 1,
    Complete = 2,
    Fail = 3,
};

/// "Undefined", "Start", "Complete" or "Fail" (a value outside the enumeration reads "Undefined").
std::string_view ToString(ProgressionStatus status);
