/*
 * Converts numbers to and from text with fmt and from_chars, which both ignore the locale here, so
 * a comma never counts as the decimal point.
 */
#include "console/layout/NumberText.h"

#include <fmt/format.h>
#include <charconv>

namespace OrvoGames::OrvoConsole::Layout {

std::string NumberText::Format(int value) {
    return fmt::format("{}", value);
}

std::string NumberText::Format(float value) {
    return fmt::format("{}", value);
}

std::optional<int> NumberText::ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr must reach the end: "12a" stops after 12 and gives nullopt, as do "+5", a leading space
    // and a number too large for int.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace OrvoGames::OrvoConsole::Layout
