/*
 * Keeps running totals per type in a short list searched linearly.
 */
#include "engine/core/FrameProfiler.h"

namespace engine {

void FrameProfiler::Charge(const std::type_info& who, std::int64_t nanoseconds,
                           std::int64_t allocations) {
    for (Account& a : accounts_) {
        // Compares the type_info objects by value, since one type may have several at different
        // addresses.
        if (*a.who == who) {
            a.nanoseconds += nanoseconds;
            a.allocations += allocations;
            ++a.calls;
            return;
        }
    }
    accounts_.push_back({&who, nanoseconds, 1, allocations});
}

void FrameProfiler::Clear() {
    // Accounts stay in the list, so later charges find them without allocating.
    for (Account& a : accounts_) a.nanoseconds = a.calls = a.allocations = 0;
}

}  // namespace engine
