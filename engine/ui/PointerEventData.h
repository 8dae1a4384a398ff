#pragma once
// PointerEventData: what the event system knows about one pointer (the mouse, a finger), handed
// to the handlers of its events. Positions are screen pixels from the lower left.
//
// pointerPress is the object that took the press (the first one up from the hit element with a
// down handler, else with a click handler), pointerDrag the one that takes drags. The objects are
// weak references: a handler may destroy them.

#include "engine/math/Vector2.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class GameObject;

/// What every UI event carries; `used` lets a handler say it has consumed the event.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    /// The element hit by the press, whether or not it handles it.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool pressed = false;
    bool eligibleForClick = false;
    bool dragging = false;
    /// Drags begin once the pointer moved the event system's threshold from the press; handlers
    /// that want every movement (a slider) clear this when a drag may start.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    /// The camera of the canvas that was hit by the press / is under the pointer (null for
    /// overlay canvases).
    Camera* pressEventCamera = nullptr;
    Camera* enterEventCamera = nullptr;

    GameObject* press() const { return pointerPress.get(); }
    GameObject* drag() const { return pointerDrag.get(); }
};

}  // namespace engine
