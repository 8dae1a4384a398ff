#pragma once
// KeyCode: the keys the game and its tools read, with the names input timelines use ("G",
// "LeftCtrl", "Alpha1", "Space").

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Minus,
    Period,
    Comma,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "G", "LeftCtrl", ...; "None" for unknown values.
std::string_view KeyName(KeyCode key);
/// The key with this name (case-sensitive), if any.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
