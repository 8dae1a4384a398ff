#pragma once
// Input: keyboard keys, touches and the mouse, as the game reads them during a frame.
//
// Every source (the window, an input timeline, a test) queues events with Enqueue; BeginFrame,
// called once at the start of each frame's input phase, ages the last frame's presses and releases
// and applies the queued events in order. So within one frame every reader sees the same state:
//   - GetKeyDown / GetKeyUp: the key went down / up this frame; GetKey: it is held.
//   - touches: a touch Began in the frame of its press, then is Moved or Stationary, and Ended in
//   the
//     frame of its release (it is gone the frame after). A release queued in the same frame as its
//     press waits for the next frame, so that no reader misses the press.
//   - the mouse is the pointer with id 0 and also the first touch while its button is held.
// Positions are screen pixels from the bottom-left corner (see Screen).
// No allocation per frame once the queues have grown to their usual size.

#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Focus };
    Type type = Type::PointerMove;
    int pointerId = 0;  // pointers: 0 is the mouse (or the first finger)
    Vector2 position;   // pointers: screen pixels from the bottom-left corner
    KeyCode key = KeyCode::None;
    bool focused = true;  // focus events
    std::string text;     // text events: UTF-8 typed characters
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static int touchCount() { return int(touches_.size()); }
    /// Throws std::out_of_range for a bad index.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }

    static Vector2 mousePosition() { return mousePosition_; }
    /// Only the primary button (0) exists; other buttons read as never pressed.
    static bool GetMouseButton(int button) { return button == 0 && mouseHeld_; }
    static bool GetMouseButtonDown(int button) { return button == 0 && mouseDown_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && mouseUp_; }

    /// Characters typed this frame.
    static const std::string& inputString() { return text_; }
    /// The events applied this frame, in order (for the UI's event system).
    static std::span<const InputEvent> frameEvents() { return applied_; }
    /// The last focus change applied this frame: 1 gained, 0 lost, -1 none.
    static int focusChange() { return focusChange_; }

    static void Enqueue(InputEvent event);
    static void BeginFrame();
    /// Forgets all state and queued events (tests, engine start).
    static void Reset();

private:
    static Touch* FindTouch(int id);
    static void Apply(InputEvent& e);

    static inline std::vector<Touch> touches_;
    static inline std::vector<InputEvent> queue_;
    static inline std::vector<InputEvent> deferred_;
    static inline std::vector<InputEvent> applied_;
    static inline std::string text_;
    static inline bool held_[size_t(KeyCode::Count)] = {};
    static inline bool down_[size_t(KeyCode::Count)] = {};
    static inline bool up_[size_t(KeyCode::Count)] = {};
    static inline Vector2 mousePosition_;
    static inline bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    static inline int focusChange_ = -1;
};

}  // namespace engine
