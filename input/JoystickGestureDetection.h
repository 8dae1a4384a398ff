#pragma once
// JoystickGestureDetection: a touch area that turns presses, drags and releases on its rectangle
// into a joystick record, eases the published stick toward the pointer's target every frame, and
// writes the whole record into its JoystickData asset (the data bank tells subscribers such as
// UIJoystick and the player controller).
//
// Event steps (each reads the current record, lets the derived class change it, and publishes the
// result): pointer down -> OnStart, drag -> OnMove, pointer up -> OnEnd, every frame -> OnUpdate.
// Points are area-local: the pointer's screen position in the touch area's rectangle, measured from
// its centre (the rectangle's pivot is put at its centre at creation), with the press's camera.
//
// The stick follows one finger: while a press holds it, presses, drags and releases of other
// fingers are ignored, so that a second finger lifting cannot drop the stick from under the
// first. Disabling the area ends a held press as a release would (no release could reach it).
//
// A record with a radius of 0 or less (no stored record, or a content mistake) gives no
// deflection instead of dividing by zero, and a warning names the asset once.
//
// Content:
//     {"type": "TwoAxisGestureDetection", "fields": {
//         "joystickData": {"asset": "resources/data/JoystickData.asset.json"},
//         "floating": true, "autoReset": true, "damping": 0.2}}

#include "engine/math/Vector2.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "input/GestureDetectionBase.h"
#include "input/JoystickData.h"
#include "input/JoystickInput.h"

namespace engine {
class RectTransform;
}

namespace OrvoGames::Internal::VirtualInput {

class JoystickGestureDetection : public GestureDetectionBase,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler,
                                 public engine::IDragHandler,
                                 public engine::IInitializePotentialDragHandler {
    ENGINE_TYPE(JoystickGestureDetection, GestureDetectionBase)
public:
    /// Where the record is read from and written to.
    engine::Ref<JoystickData> joystickData;
    /// The last pointer point, area-local.
    engine::Vector2 previousPosition;
    /// Pointer movement since the previous event, area-local.
    engine::Vector2 delta;
    /// Return the stick to rest on release (else it keeps its last target).
    bool autoReset = false;
    /// Centre the ring where a press lands outside it.
    bool floating = false;
    /// Steer by the pointer's movement only, not by its offset from the ring's centre.
    bool useDelta = false;
    /// Smoothing of the published stick, 0 to 1: the share of the remaining distance kept each
    /// frame (0 jumps to the target, 1 never moves). Per frame, not per second.
    float damping = 0;

    /// The record stored for joystickData, or the all-zero record when there is none.
    JoystickInput CurrentRecord() const;
    /// The stick value the published stick eases toward.
    const engine::Vector2& targetJoystickValue() const { return _targetJoyStickValue; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    /// Steering starts with the first movement, not after the event system's drag threshold.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<JoystickGestureDetection>& t);

protected:
    JoystickGestureDetection() = default;

    // Each takes the current record and returns the record to publish.
    virtual JoystickInput OnUpdate(JoystickInput input) = 0;
    virtual JoystickInput OnStart(const engine::PointerEventData& eventData,
                                  JoystickInput joystickData) = 0;
    virtual JoystickInput OnEnd(const engine::PointerEventData& eventData,
                                JoystickInput joystickData) = 0;
    virtual JoystickInput OnMove(const engine::PointerEventData& eventData,
                                 JoystickInput joystickData) = 0;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// `screenPoint` in the touch area's rectangle (origin at its centre), with the camera of the
    /// event's press. False when the point cannot be placed on the rectangle.
    bool AreaLocalPoint(const engine::Vector2& screenPoint,
                        const engine::PointerEventData& eventData, engine::Vector2& point) const;

    // Steps the derived detectors share.
    /// With `floating`, a press at least a radius from the centre moves the centre to `point`.
    void ApplyFloating(const engine::Vector2& point, JoystickInput& r) const;
    /// The release: inactive, and with `autoReset` the target back at rest.
    JoystickInput EndGesture(JoystickInput r);
    /// Eases r.joystick toward the target by (1 - damping); false (and r untouched) when it is
    /// already within 0.00001 of it.
    bool EaseTowardTarget(JoystickInput& r) const;
    /// `offset` in units of `radius`; zero for a radius of 0 or less.
    static engine::Vector2 InRadii(const engine::Vector2& offset, float radius);

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector2 _targetJoyStickValue;

private:
    void Publish(const JoystickInput& record);
    /// The pointer-down and drag steps: the point, delta, publish, remember the point.
    void PointerStep(engine::PointerEventData& eventData, bool start);

    // The finger holding the stick, or -1.
    int _pointerId = -1;
    bool _warnedRadius = false;
    bool _warnedData = false;
};

}  // namespace OrvoGames::Internal::VirtualInput
