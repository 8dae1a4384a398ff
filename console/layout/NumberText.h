#pragma once
// NumberText: the console's number texts — written in invariant form ("." as the decimal point,
// the shortest text that reads back to the same value) and read only when the whole text is a
// number.

#include <optional>
#include <string>
#include <string_view>

namespace OrvoGames::OrvoConsole::Layout {

class NumberText {
public:
    static std::string Format(int value);
    static std::string Format(float value);
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace OrvoGames::OrvoConsole::Layout
