/*
 * Translates one SDL event into at most one InputEvent and puts it on Input's queue.
 * EnqueueSdlInput picks the case by event type, builds pointer events with PointerAt and looks
 * keys up with FromScancode. Mouse positions are scaled from window units and touch positions from
 * fractions of the window, and both end up in drawable pixels with y pointing up. The finger table
 * is the only state kept between calls, so finger events must come through here complete and in
 * order.
 */
#include "engine/render/SdlInputEvents.h"

#include <SDL.h>

#include <cstdint>

#include "engine/platform/FingerIds.h"
#include "engine/platform/Input.h"

namespace engine {

namespace {

// Scancodes name the key's place on the keyboard, not the letter printed on it, so the result does
// not depend on the layout. The three ranges are mapped by offset and need KeyCode to list these
// keys in the same unbroken order: SDL_SCANCODE_D is A + 3 and becomes KeyCode::A + 3. Keys
// without a counterpart give None.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return KeyCode(int(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL puts 0 after 9 in its digit row, so 0 cannot share this offset from 1 and has its own
    // case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return KeyCode(int(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return KeyCode(int(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    // Keypad keys have scancodes of their own in SDL, so the keypad's Enter and digits end in the
    // default case.
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightCtrl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

InputEvent PointerAt(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = Vector2(x, y);
    return e;
}

}  // namespace

void EnqueueSdlInput(const SDL_Event& ev, int windowWidth, int windowHeight, int drawableWidth,
                     int drawableHeight) {
    // On high-density displays the drawable has more pixels than the window has units. With a 540
    // x 960 window and a 1080 x 1920 drawable both factors are 2, and the window point (100, 200)
    // becomes (200, 1920 - 400) = (200, 1520). A window of size zero gets factor 1 instead of a
    // division by zero.
    const float sx = windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f;
    // SDL counts from the top; the engine from the bottom.
    auto fromWindow = [&](float x, float y) {
        return std::pair{x * sx, float(drawableHeight) - y * sy};
    };
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as fingers; their synthetic mouse copies would count twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            auto [x, y] = fromWindow(float(ev.button.x), float(ev.button.y));
            Input::Enqueue(
                PointerAt(ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, 0, x, y));
            return;
        }
        case SDL_MOUSEMOTION: {
            // Moves are queued whether or not a button is held, so pointer 0 also reports
            // hovering.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            auto [x, y] = fromWindow(float(ev.motion.x), float(ev.motion.y));
            Input::Enqueue(PointerAt(T::PointerMove, 0, x, y));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const T type = ev.type == SDL_FINGERDOWN ? T::PointerDown
                           : ev.type == SDL_FINGERUP ? T::PointerUp
                                                     : T::PointerMove;
            // SDL gives finger positions as fractions from 0 to 1, so the window size plays no
            // part: (0.25, 0.25) on a 1080 x 1920 drawable is (270, 1440).
            const float x = ev.tfinger.x * float(drawableWidth);
            const float y = float(drawableHeight) - ev.tfinger.y * float(drawableHeight);
            // SDL's finger ids may be any 64-bit value; fingers get pointer ids from 1 up.
            static FingerIds fingers;
            const std::int64_t finger = ev.tfinger.fingerId;
            // Each finger event makes exactly one call on the table, the one for its type.
            // Filtering out finger-up events before this point would leave the table unaware that
            // the finger was lifted.
            const int id = type == T::PointerDown ? fingers.Down(finger)
                           : type == T::PointerUp ? fingers.Up(finger)
                                                  : fingers.Move(finger);
            Input::Enqueue(PointerAt(type, id, x, y));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send further key-down events marked as repeats; dropping them
            // leaves one KeyDown per press. Typed characters come separately as SDL_TEXTINPUT.
            if (ev.key.repeat) return;
            InputEvent e;
            e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            e.key = FromScancode(ev.key.keysym.scancode);
            // Keys FromScancode does not know are dropped here, on press and release alike.
            if (e.key != KeyCode::None) Input::Enqueue(std::move(e));
            return;
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.type = T::Text;
            // UTF-8 with layout and modifiers already applied; one event may carry several bytes
            // or characters.
            e.text = ev.text.text;
            Input::Enqueue(std::move(e));
            return;
        }
        case SDL_WINDOWEVENT:
            // Other window events, such as moves and resizes, carry no input and queue nothing.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                InputEvent e;
                e.type = T::Focus;
                e.focused = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                Input::Enqueue(std::move(e));
            }
            return;
        default:
            return;
    }
}

}  // namespace engine
