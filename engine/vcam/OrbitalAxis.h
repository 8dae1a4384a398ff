#pragma once
// OrbitalAxis: the horizontal axis of an orbital body — a heading in degrees around the followed
// target, moved by an input value (a stick, a slider or a script feeding a constant) and kept
// inside its range by wrapping (a full circle) or clamping (an arc).

#include "engine/reflect/TypeOf.h"

namespace engine {

struct OrbitalAxis {
    ENGINE_STRUCT(OrbitalAxis)

    /// Heading in degrees, added to the follow offset's own direction.
    float value = 0.0f;
    float minValue = -180.0f;
    float maxValue = 180.0f;
    /// Past one end the value comes back in at the other (a full circle); otherwise it stops there.
    bool wrap = true;
    /// Requested speed, -1..1 for a stick (larger values are honoured); written by game code each
    /// frame or once. It is not consumed: a constant input keeps the camera turning.
    float inputValue = 0.0f;
    /// Degrees per second at an input of 1.
    float maxSpeed = 300.0f;

    /// Advances `value` by `inputValue * maxSpeed * dt` and applies the range.
    void Step(float dt);
    /// Brings `value` inside the range without moving it: wrapped by whole ranges, or clamped.
    /// A value equal to `maxValue` stays there (the same heading as `minValue` on a circle).
    void ApplyRange();

    static void Reflect(TypeBuilder<OrbitalAxis>& t) {
        t.Field("value", &OrbitalAxis::value);
        t.Field("minValue", &OrbitalAxis::minValue);
        t.Field("maxValue", &OrbitalAxis::maxValue);
        t.Field("wrap", &OrbitalAxis::wrap);
        t.Field("inputValue", &OrbitalAxis::inputValue);
        t.Field("maxSpeed", &OrbitalAxis::maxSpeed);
    }
};

}  // namespace engine
