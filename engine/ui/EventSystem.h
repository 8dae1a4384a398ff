#pragma once
// EventSystem: turns the frame's pointer events (the mouse and every finger, from Input's frame
// events, in order) into UI events on the elements under them, and keeps the selected element
// (the input field being edited).
//
// Per pointer: down goes to the hit element's nearest down handler (the pressed object, else the
// nearest click handler), and the nearest drag handler gets OnInitializePotentialDrag. A move
// past pixelDragThreshold from the press begins a drag (OnBeginDrag, then OnDrag on each move);
// a drag taken by another element than the pressed one cancels the press (OnPointerUp, no click).
// Up: OnPointerUp on the pressed object, OnPointerClick when released over it, OnDrop on the
// element under a dragging pointer, OnEndDrag. Enter and exit follow the element under the
// pointer (fingers leave everything when lifted). A press outside the selected element deselects
// it.
//
// One EventSystem is current at a time (the last enabled); without one, the UI takes no pointer
// events. The UI system runs Process() in the input phase, after Input has read the frame.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem : public Behaviour {
    ENGINE_TYPE(EventSystem, Behaviour)
public:
    EventSystem();
    ~EventSystem() override;

    static EventSystem* current();

    /// Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the previous element (OnDeselect) and selects `go` (OnSelect).
    void SetSelectedGameObject(GameObject* go);

    /// Every raycast-target element under a screen point, front to back.
    void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results) const;
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
        RaycastAll(data.position, results);
    }
    /// True when the pointer (any pointer for -1) is over a UI element.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// The state of a pointer seen so far, or null.
    const PointerEventData* pointer(int pointerId) const;

    /// Handles the frame's pointer events (the UI system calls it).
    void Process();

    static void Reflect(TypeBuilder<EventSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& Data(int pointerId);
    void Raycast(PointerEventData& data);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data);
    void EnterExit(PointerEventData& data, GameObject* target);

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    mutable std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
