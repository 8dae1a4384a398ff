#pragma once
// MeshCollider: the triangles of `sharedMesh` at the object's placement, or with `convex` their
// convex hull. Only convex mesh colliders give a dynamic rigid body its shape; a non-convex one on
// a rigid body moves with it but does not collide as part of it (a warning says so).
//
// A missing or empty mesh is logged once and leaves the collider inert (no contacts, no query hits)
// until a usable mesh is set. A mesh edited at run time is picked up at the next physics step.

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_TYPE(MeshCollider, Collider)
public:
    Ref<Mesh> sharedMesh;
    bool convex = false;

    ColliderGeometry geometry() const override;

    static void Reflect(TypeBuilder<MeshCollider>& t);
};

}  // namespace engine
