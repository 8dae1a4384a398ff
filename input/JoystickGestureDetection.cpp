/*
 * Runs a read, change and publish cycle on the joystick record: pointer events and Update each
 * fetch the current record, pass it to a hook of the derived class and write back what the hook
 * returns. _pointerId decides which finger's events get in. The shared helpers split the motion in
 * two: a release moves only the target, and the stick itself follows through easing in later
 * frames.
 */
#include "input/JoystickGestureDetection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace OrvoGames::Internal::VirtualInput {

namespace {
// Closer than 0.00001 the stick counts as arrived: no easing and no half-plane step.
constexpr float kArrivedSqrDistance = 1e-10f;
}  // namespace

void JoystickGestureDetection::Awake() {
    _rectTransform = engine::RectTransform::Of(gameObject());
    // Area-local points are measured from the centre, where the ring's centre starts.
    _rectTransform->SetPivot(engine::Vector2(0.5f, 0.5f));
}

JoystickInput JoystickGestureDetection::CurrentRecord() const {
    JoystickInput record;
    if (joystickData) joystickData->TryGetValue(record);
    return record;
}

void JoystickGestureDetection::Publish(const JoystickInput& record) {
    if (joystickData) joystickData->SetValue(record);
}

bool JoystickGestureDetection::AreaLocalPoint(const engine::Vector2& screenPoint,
                                              const engine::PointerEventData& eventData,
                                              engine::Vector2& point) const {
    if (!_rectTransform) return false;
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *_rectTransform, screenPoint, eventData.pressEventCamera, point);
}

void JoystickGestureDetection::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void JoystickGestureDetection::PointerStep(engine::PointerEventData& eventData, bool start) {
    engine::Vector2 p;
    // A point that cannot be placed drops the whole step and keeps previousPosition, so the next
    // delta spans the gap: x = 10, a failed event, then x = 25 gives 15.
    if (!AreaLocalPoint(eventData.position, eventData, p)) return;
    // Set before the hook runs, because the hooks get no delta argument and must read the member.
    // previousPosition still holds the old point until the hook has returned.
    delta = p - previousPosition;
    const JoystickInput current = CurrentRecord();
    Publish(start ? OnStart(eventData, current) : OnMove(eventData, current));
    previousPosition = p;
}

void JoystickGestureDetection::OnPointerDown(engine::PointerEventData& eventData) {
    if (_pointerId >= 0 && _pointerId != eventData.pointerId) return;
    // Claimed before the point is known, so a press that cannot be placed still holds the stick
    // until its own release.
    _pointerId = eventData.pointerId;
    PointerStep(eventData, true);
}

void JoystickGestureDetection::OnDrag(engine::PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    PointerStep(eventData, false);
}

void JoystickGestureDetection::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    // Freed before publishing, so that a subscriber which disables this area in response does not
    // make OnDisable end the same press again.
    _pointerId = -1;
    Publish(OnEnd(eventData, CurrentRecord()));
}

void JoystickGestureDetection::OnDisable() {
    if (_pointerId < 0) return;
    // The release will go to a disabled handler and be lost; end the press now instead.
    engine::PointerEventData release;
    // Only the id is filled in; an OnEnd that reads the position gets the default, not a real
    // release point.
    release.pointerId = _pointerId;
    _pointerId = -1;
    Publish(OnEnd(release, CurrentRecord()));
}

void JoystickGestureDetection::Update() {
    if (!joystickData) {
        if (!_warnedData) {
            engine::Log::Warning("{} on \"{}\" has no joystickData; the stick publishes nothing",
                                 GetType().name(), gameObject()->path());
            _warnedData = true;
        }
        return;
    }
    const JoystickInput current = CurrentRecord();
    if (current.radius <= 0 && !_warnedRadius) {
        engine::Log::Warning(
            "JoystickData \"{}\" has radius {}; the stick stays at rest until it is positive",
            joystickData->KeyName(), current.radius);
        _warnedRadius = true;
    }
    // Runs with or without a finger down, which lets the stick ease back after a release.
    Publish(OnUpdate(current));
}

void JoystickGestureDetection::ApplyFloating(const engine::Vector2& point, JoystickInput& r) const {
    // With radius 100 and the centre at (0, 0), a press at (60, 80) is exactly 100 away and moves
    // the centre, while (60, 79) leaves it. A radius of 0 accepts every point.
    if (floating && (point - r.positionInRect).magnitude() >= r.radius) r.positionInRect = point;
}

JoystickInput JoystickGestureDetection::EndGesture(JoystickInput r) {
    r.active = false;
    if (autoReset) _targetJoyStickValue = engine::Vector2::zero();
    return r;
}

bool JoystickGestureDetection::EaseTowardTarget(JoystickInput& r) const {
    const engine::Vector2 remaining = _targetJoyStickValue - r.joystick;
    // After a reset the target is zero, so what is left of the stick here is below the squared
    // length that PlayerController treats as released.
    if (remaining.sqrMagnitude() < kArrivedSqrDistance) return false;
    // With damping 0.2 and target 1, a stick at 0 goes to 0.8, 0.96, then 0.992. The clamp keeps a
    // negative damping from overshooting and one above 1 from driving the stick away.
    r.joystick += remaining * std::clamp(1.0f - damping, 0.0f, 1.0f);
    return true;
}

engine::Vector2 JoystickGestureDetection::InRadii(const engine::Vector2& offset, float radius) {
    // Written as a negated test so that a NaN radius gives zero too. The result is not limited to
    // length 1: an offset of 150 at radius 100 gives 1.5.
    if (!(radius > 0)) return engine::Vector2::zero();
    return offset / radius;
}

void JoystickGestureDetection::Reflect(engine::TypeBuilder<JoystickGestureDetection>& t) {
    t.Field("joystickData", &JoystickGestureDetection::joystickData);
    t.Field("previousPosition", &JoystickGestureDetection::previousPosition);
    t.Field("delta", &JoystickGestureDetection::delta);
    t.Field("autoReset", &JoystickGestureDetection::autoReset);
    t.Field("floating", &JoystickGestureDetection::floating);
    t.Field("useDelta", &JoystickGestureDetection::useDelta);
    t.Field("damping", &JoystickGestureDetection::damping);
    t.Field("_rectTransform", &JoystickGestureDetection::_rectTransform, engine::FieldFlags::None);
    t.Field("_targetJoyStickValue", &JoystickGestureDetection::_targetJoyStickValue,
            engine::FieldFlags::None);
}

}  // namespace OrvoGames::Internal::VirtualInput
