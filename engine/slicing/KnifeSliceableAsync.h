#pragma once
// KnifeSliceableAsync: the slicing kit's knife. Three markers placed on (or in) the body define the
// cutting plane through their world positions a, b, c: normal = normalised Cross(b - a, c - a),
// through a. Slice() hands that plane, with cut id 0 and no callback, to the first component on
// the knife's object that takes cut requests (ISliceableWithId).
//
// Place the markers so the plane always crosses the body: a cut that misses leaves the character
// whole.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Plane.h"

namespace engine {

class ISliceableWithId;

class KnifeSliceableAsync : public Behaviour {
    ENGINE_TYPE(KnifeSliceableAsync, Behaviour)
public:
    /// The cut-point markers; the first three define the plane.
    std::vector<Ref<Transform>> cutPoints;

    /// Asks for the cut. Returns false (with an error logged) when fewer than three markers are
    /// set or nothing on the object takes cut requests.
    bool Slice();
    /// The plane of the first three markers now; false when they are missing or in a line.
    bool TryGetPlane(Plane& plane) const;

    static void Reflect(TypeBuilder<KnifeSliceableAsync>& t);
};

}  // namespace engine
