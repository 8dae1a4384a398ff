/*
 * Turns queued events into the state that is read during a frame. Enqueue only stores; BeginFrame
 * ages the last frame's touches and clears its one-frame flags, then passes each event to Apply.
 * Apply updates the state and records the event, drops it if it changes nothing, or moves it to
 * deferred_, which becomes the start of the next frame's queue.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
size_t Index(KeyCode key) {
    // A negative code wraps to a huge size_t, so one test covers both ends. Codes out of range
    // share slot 0, that of KeyCode::None.
    const size_t i = size_t(key);
    return i < size_t(KeyCode::Count) ? i : 0;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return held_[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return down_[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return up_[Index(key)];
}

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= int(touches_.size()))
        throw std::out_of_range("touch " + std::to_string(index) + " of " +
                                std::to_string(touches_.size()));
    // The reference points into touches_, so do not keep it past the next BeginFrame or Reset.
    return touches_[size_t(index)];
}

Touch* Input::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::Enqueue(InputEvent event) {
    queue_.push_back(std::move(event));
}

void Input::BeginFrame() {
    // Finished touches go before new events are applied; a stale entry with the same id would make
    // the next press look like a repeat.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        // This also ends the Began phase, which lets a release held back last frame go through
        // now.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    // The held flags are not cleared here, since they last until a release event arrives.
    mouseDown_ = mouseUp_ = false;
    text_.clear();
    applied_.clear();
    focusChange_ = -1;
    deferred_.clear();
    for (InputEvent& e : queue_) Apply(e);
    // Held-back events come ahead of whatever is enqueued later. For a press and release queued
    // together, the press applies now and the release leads the next frame's queue.
    std::swap(queue_, deferred_);
    deferred_.clear();
}

void Input::Apply(InputEvent& e) {
    using T = InputEvent::Type;
    const bool pointer =
        e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp;
    if (pointer) {
        // Keep a pointer's events in order: once one waits for the next frame, the rest wait too.
        for (const InputEvent& d : deferred_) {
            if (d.pointerId == e.pointerId) {
                deferred_.push_back(std::move(e));
                return;
            }
        }
    }
    Touch* touch = pointer ? FindTouch(e.pointerId) : nullptr;
    switch (e.type) {
        case T::PointerDown:
            if (touch) return;  // already down
            touches_.push_back(Touch{e.pointerId, e.position, Vector2::zero(), TouchPhase::Began});
            if (e.pointerId == 0) {
                mouseHeld_ = mouseDown_ = true;
                mousePosition_ = e.position;
            }
            break;
        case T::PointerMove:
            if (e.pointerId == 0) mousePosition_ = e.position;
            if (touch) {
                // Deltas add up over the frame: moves from x = 10 to 13 and then 18 give 8.
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                // A touch that began this frame stays Began even if it moves, so the press remains
                // visible.
                if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
            }
            break;
        case T::PointerUp:
            if (!touch) return;
            if (touch->phase == TouchPhase::Began) {
                deferred_.push_back(std::move(e));
                return;
            }
            touch->deltaPosition += e.position - touch->position;
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
            if (e.pointerId == 0) {
                mouseHeld_ = false;
                mouseUp_ = true;
                mousePosition_ = e.position;
            }
            break;
        case T::KeyDown:
            // Key repeats stop here: a held key raises no second down flag and is not recorded.
            if (held_[Index(e.key)]) return;
            held_[Index(e.key)] = down_[Index(e.key)] = true;
            break;
        case T::KeyUp:
            // Keys are not held back as touches are: a press and release in one frame leave both
            // down_ and up_ set and held_ false.
            if (!held_[Index(e.key)]) return;
            held_[Index(e.key)] = false;
            up_[Index(e.key)] = true;
            break;
        case T::Text:
            text_ += e.text;
            break;
        case T::Focus:
            focusChange_ = e.focused ? 1 : 0;
            break;
    }
    // Ignored and held-back events have returned above, so they do not appear among this frame's
    // events.
    applied_.push_back(e);
}

void Input::Reset() {
    touches_.clear();
    queue_.clear();
    deferred_.clear();
    applied_.clear();
    text_.clear();
    std::fill(std::begin(held_), std::end(held_), false);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    mousePosition_ = Vector2::zero();
    mouseHeld_ = mouseDown_ = mouseUp_ = false;
    focusChange_ = -1;
}

}  // namespace engine
