/*
 * Turns raw pointer events into handler calls, one event at a time. Process finds the pointer's
 * lasting PointerEventData, updates its position and passes it to Press, Move or Release, which
 * raycast first and then send events through ExecuteEvents. Press records the press, click and
 * drag targets that the later Move and Release calls rely on, and Release clears them. Hover
 * changes from all three go through EnterExit, and the selection is kept once per EventSystem, not
 * per pointer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Room.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled, so the last entry is the current one and
// disabling it hands over to the one before.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}
// Two presses closer than this in time count as a double click.
constexpr float kDoubleClickSeconds = 0.3f;
}  // namespace

EventSystem::EventSystem() = default;

// Repeats the removal in OnDisable so the list cannot keep a dangling pointer; when the entry is
// already gone, this erases nothing.
EventSystem::~EventSystem() {
    auto& e = Enabled();
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

EventSystem* EventSystem::current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void EventSystem::OnEnable() {
    Enabled().push_back(this);
    if (Engine* e = Engine::TryCurrent()) e->GetOrAddSystem<UiSystem>();
}

void EventSystem::OnDisable() {
    auto& e = Enabled();
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A call made from inside a select or deselect handler is dropped, not queued.
    if (selecting_ || selected_.get() == go) return;
    // A deselect handler may select something else; this keeps the two from recursing.
    selecting_ = true;
    BaseEventData data;
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old,
                                                 [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two events: during OnDeselect the old object still reads as selected,
    // during OnSelect the new one does.
    selected_ = go;
    if (go)
        ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::RaycastAll(const Vector2& position, std::vector<RaycastResult>& results) const {
    results.clear();
    if (UiSystem* ui = UiSystem::Find()) ui->Raycast(position, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& p : pointers_)
        if ((pointerId < 0 || p->pointerId == pointerId) && p->pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

// Entries are kept after a pointer lifts, which lets lastPress and clickTime carry over to its
// next press. Each is held by unique_ptr, so the reference stays good when the vector grows.
PointerEventData& EventSystem::Data(int pointerId) {
    for (auto& p : pointers_)
        if (p->pointerId == pointerId) return *p;
    pointers_.push_back(std::make_unique<PointerEventData>());
    pointers_.back()->pointerId = pointerId;
    return *pointers_.back();
}

void EventSystem::Process() {
    // Room for a hit on every graphic the canvases can show, made before any touch: a press on a
    // panel shown for the first time grows nothing.
    if (UiSystem* ui = UiSystem::Find()) SetAsideRoom(hits_, ui->roomForHits());
    for (const InputEvent& e : Input::frameEvents()) {
        using T = InputEvent::Type;
        if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp)
            continue;
        PointerEventData& data = Data(e.pointerId);
        data.Reset();
        // Must come before the position is overwritten. A press zeroes it below, because a finger
        // that lifted at (100, 100) and lands at (500, 300) has not moved by (400, 200).
        data.delta = e.position - data.position;
        data.position = e.position;
        if (e.type == T::PointerDown) {
            data.delta = Vector2::zero();
            Press(data);
        } else if (e.type == T::PointerMove) {
            Move(data);
        } else {
            Release(data);
        }
    }
}

void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data.position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult() : hits_.front();
}

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping
// below the shared ancestor. Going from Panel/A/Icon to Panel/B exits Icon and A and enters B,
// while Panel hears nothing. Exit handlers still see the old pointerEnter.
void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.get();
    if (old == target) return;
    // Exit and enter stop at the deepest object both chains share: it stays entered.
    Transform* common = nullptr;
    if (old && target)
        for (Transform* t = old->transform(); t && !common; t = t->parent())
            if (target->transform()->IsChildOf(*t)) common = t;
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        ExecuteEvents::Execute<IPointerExitHandler>(
            t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = target;
    data.enterEventCamera = data.pointerCurrentRaycast.canvas
                                ? data.pointerCurrentRaycast.canvas->eventCamera()
                                : nullptr;
    for (Transform* t = target ? target->transform() : nullptr; t && t != common; t = t->parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t->gameObject(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data) {
    Raycast(data);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.pointerCurrentRaycast.canvas
                                ? data.pointerCurrentRaycast.canvas->eventCamera()
                                : nullptr;
    EnterExit(data, hit);

    // Pressing elsewhere than the selected element ends its selection.
    if (GameObject* selected = selected_.get())
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected)
            SetSelectedGameObject(nullptr);

    // Runs after the deselection above, so a down handler that selects its own object is not
    // undone by this press.
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that only handles clicks still has to be recorded as pressed, or Release would
    // have nothing to match its click against.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    // clickTime moves with every press, so only the gap to the previous one counts: presses on one
    // object at 10.0, 10.2 and 10.4 s count 1, 2, 3, and another at 10.8 starts again at 1.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    // Looked up separately from the pressed object, so a button inside a draggable parent can be
    // pressed while the parent stands ready to take the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    Raycast(data);
    if (!data.pressed) {
        // Only the mouse hovers; a finger exists only while it touches.
        if (data.pointerId == 0) EnterExit(data, data.pointerCurrentRaycast.gameObject.get());
        return;
    }
    EnterExit(data, data.pointerCurrentRaycast.gameObject.get());
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        // Compared as squares to avoid a square root. With the default 10, a move of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and begins the drag.
        const float threshold = float(pixelDragThreshold);
        if (data.useDragThreshold &&
            (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(
            drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, whose handlers therefore still read dragging as false. The same
        // move then goes on to send the first OnDrag.
        data.dragging = true;
        // Another element took the drag: the press is cancelled, so it cannot click.
        if (GameObject* press = data.pointerPress.get(); press && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(
                press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Read again because the handlers called above receive this data and may have changed
    // pointerDrag.
    if (GameObject* d = data.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends the press in a fixed order: up, then click or drop, then end of drag, then hover. The
// targets are cleared only once the events that need them have been sent.
void EventSystem::Release(PointerEventData& data) {
    Raycast(data);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = data.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(
            press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // An object that is both pressed and dragged stays eligible, so releasing over it sends a
    // click and no drop; OnEndDrag still follows.
    if (GameObject* press = data.pointerPress.get();
        press && press == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.dragging && data.pointerDrag) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit,
                                                      [&](IDropHandler& h) { h.OnDrop(data); });
    }
    // Saved before pointerPress is cleared, for the click count of the next press. A press
    // cancelled by a drag leaves null here, so the next one counts as 1.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag,
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    data.pressed = false;
    // The mouse goes on hovering over what it was released on; other pointers get a null target,
    // which exits every object they had entered.
    EnterExit(data, data.pointerId == 0 ? hit : nullptr);
}

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace engine
