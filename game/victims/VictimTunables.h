#pragma once
// VictimTunables: the victims' sight as one pair of values the developer console tunes live (group
// "Victims"). Every victim carries its own FieldOfView, so a value read is the first living
// victim's, and a value written reaches every field of view of the loaded scenes at once (a
// designer tunes the level's sight, not one crew member's). Without victims both read 0 and a
// write changes nothing.

#include "engine/reflect/TypeOf.h"

struct VictimTunables {
    ENGINE_STRUCT(VictimTunables)

    static float ViewRadius();
    static void SetViewRadius(float radius);
    static float ViewAngle();
    static void SetViewAngle(float degrees);

    static void Reflect(engine::TypeBuilder<VictimTunables>& t);
};
