#pragma once
// The slicing kit's two small interfaces for sliceable characters. A component fulfils them next to
// its SliceableAsync base; the knife looks for the first one on its object.

#include <functional>

#include "engine/math/Plane.h"

namespace engine {

struct SliceResult;

/// Called on the main thread once a cut has been taken up (with the pieces, or with nothing cut).
using SliceCallback = std::function<void(const SliceResult&)>;

/// A cut request carrying a cut id: the receiver decides whether to pass it on to the kit.
class ISliceableWithId {
public:
    virtual ~ISliceableWithId() = default;
    /// `plane` in world space; `sliceId` 0 means "no id"; `callback` may be empty.
    virtual void Slice(const Plane& plane, int sliceId, SliceCallback callback) = 0;
};

/// A read-only dead flag, for whoever needs to tell a cut character from a live one.
class IDeadFlag {
public:
    virtual ~IDeadFlag() = default;
    virtual bool IsDead() const = 0;
};

}  // namespace engine
