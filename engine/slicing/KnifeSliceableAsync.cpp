/*
 * Turns the world positions of three markers into a plane and hands it to a component on the same
 * object that takes cut requests, logging an error when either step fails.
 */
#include "engine/slicing/KnifeSliceableAsync.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/slicing/ISliceable.h"

namespace engine {

bool KnifeSliceableAsync::TryGetPlane(Plane& plane) const {
    if (cutPoints.size() < 3 || !cutPoints[0] || !cutPoints[1] || !cutPoints[2]) return false;
    const Vector3 a = cutPoints[0]->position();
    const Vector3 b = cutPoints[1]->position();
    const Vector3 c = cutPoints[2]->position();
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so coinciding or lined-up markers
    // fail here and leave the caller's plane untouched; perpendicular sides of 0.01 give 1e-4,
    // squared 1e-8, and pass.
    if (n.sqrMagnitude() < 1e-12f) return false;
    plane = Plane(n, a);
    return true;
}

bool KnifeSliceableAsync::Slice() {
    Plane plane;
    if (!TryGetPlane(plane)) {
        Log::Error("the knife on \"{}\" needs three cut-point markers not in a line",
                   gameObject()->path());
        return false;
    }
    for (const auto& c : gameObject()->components())
        if (auto* target = dynamic_cast<ISliceableWithId*>(c.get())) {
            // The request returns nothing, so the true below means it was handed over, not that
            // anything was cut.
            target->Slice(plane, 0, nullptr);
            return true;
        }
    Log::Error("the knife on \"{}\" finds nothing to cut on its object", gameObject()->path());
    return false;
}

void KnifeSliceableAsync::Reflect(TypeBuilder<KnifeSliceableAsync>& t) {
    t.Field("cutPoints", &KnifeSliceableAsync::cutPoints);
}

}  // namespace engine
