/*
 * Converts between key values and their names through a single table, so both directions agree.
 */
#include "engine/platform/KeyCode.h"

#include <array>

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match KeyCode: Alpha0 is 27, after None and 26
// letters. A name left out would still compile, shifting later names and leaving the last entry
// empty.
constexpr std::array<std::string_view, size_t(KeyCode::Count)> kNames = {
    "None",      "A",         "B",          "C",        "D",         "E",          "F",
    "G",         "H",         "I",          "J",        "K",         "L",          "M",
    "N",         "O",         "P",          "Q",        "R",         "S",          "T",
    "U",         "V",         "W",          "X",        "Y",         "Z",          "Alpha0",
    "Alpha1",    "Alpha2",    "Alpha3",     "Alpha4",   "Alpha5",    "Alpha6",     "Alpha7",
    "Alpha8",    "Alpha9",    "Space",      "Return",   "Escape",    "Tab",        "Backspace",
    "Delete",    "Minus",     "Period",     "Comma",    "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",    "RightAlt",
    "F1",        "F2",        "F3",         "F4",       "F5",        "F6",         "F7",
    "F8",        "F9",        "F10",        "F11",      "F12"};
}  // namespace

std::string_view KeyName(KeyCode key) {
    // A negative value becomes huge as size_t, so one comparison covers both ends of the range.
    const auto i = size_t(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Starts at 1, so the text "None" gives nullopt just as an unknown name does.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return KeyCode(i);
    return std::nullopt;
}

}  // namespace engine
