#pragma once
// What the slicing kit is given for one cut (SliceRequestData) and what it hands back on the main
// thread when the cut is taken up (SliceResult).

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/reflect/Ref.h"
#include "engine/slicing/SliceMeshData.h"

namespace engine {

class GameObject;
class Renderer;
class RagdollCharacterHandling;

/// The data a cut request carries from the prepare hook to the worker and back.
struct SliceRequestData {
    /// World space; the positive piece is on the side the normal points to.
    Plane plane;
    /// Optional: split the ragdoll's colliders, joints and rigid bodies along with the meshes.
    std::shared_ptr<RagdollCharacterHandling> ragdoll;
};

/// One renderer that was cut: its two halves and the cut outlines of each half (mesh space).
struct RendererSliceResult {
    Ref<Renderer> negative;
    Ref<Renderer> positive;
    std::vector<SliceOutline> negativeOutlines;
    std::vector<SliceOutline> positiveOutlines;
    /// Which of the job's cuts this is (the kit's own book-keeping).
    size_t cut = 0;
};

struct SliceResult {
    /// False when the plane missed every renderer, or the cut was refused (see `error`).
    bool sliced = false;
    /// Why nothing was cut when the cut was refused (empty when the plane simply missed).
    std::string error;
    /// The object that was cut, which stays in place and keeps the part behind the plane.
    Ref<GameObject> negative;
    /// A full copy of it under the same parent, keeping the part in front of the plane.
    Ref<GameObject> positive;
    std::vector<RendererSliceResult> renderers;
};

}  // namespace engine
