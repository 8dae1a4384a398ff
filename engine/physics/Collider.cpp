/*
 * Connects a collider to the physics world as it is enabled, disabled and destroyed, and answers
 * spatial questions about it. Bounds and closest points are computed from the geometry() each
 * collider type supplies, not from world state, so they need no registration.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryShape.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Out of line: the state set aside is a type of the physics world's own.
Collider::Collider() = default;

Collider::~Collider() {
    // Normally OnDisable has already left the world; a collider deleted without it must not leave a
    // dangling entry behind.
    if (state_ || setAside_) {
        if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) {
            world->RemoveCollider(*this);
            world->ForgetSetAside(*this);
        }
    }
}

void Collider::SetAsideStorage() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->SetAsideCollider(*this);
}

// Searches this object first and then its ancestors, so the nearest enabled body wins. A disabled
// Rigidbody is passed over and the search goes on upwards; null means none was found.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderGeometry g = geometry();
    if (g.type != ColliderShapeType::Mesh) {
        const QueryShape s = QueryShape::From(const_cast<Collider*>(this), g);
        Bounds b;
        b.SetMinMax(s.boundsMin, s.boundsMax);
        return b;
    }
    // Without vertices there is nothing to enclose, so the result is a zero-size box at the
    // collider's centre.
    if (!g.mesh || g.mesh->vertices().empty()) return Bounds(g.center, Vector3::zero());
    const Bounds local = g.mesh->bounds();
    Bounds out(g.center, Vector3::zero());
    bool first = true;
    // The three low bits of i pick min or max per axis: i = 5 (binary 101) is max x, min y, max z.
    // Enclosing the transformed corners of the local box can give a larger box than the vertices
    // need when the mesh is rotated.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? local.max().x : local.min().x,
                             i & 2 ? local.max().y : local.min().y,
                             i & 4 ? local.max().z : local.min().z);
        const Vector3 world = g.center + g.rotation * Vector3::Scale(corner, g.scale);
        // The first corner replaces the starting box, since g.center may lie outside the mesh and
        // would stretch the result.
        if (first)
            out = Bounds(world, Vector3::zero());
        else
            out.Encapsulate(world);
        first = false;
    }
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    const ColliderGeometry g = geometry();
    // For a mesh the point is found on its world bounds, so it can lie off the actual triangles.
    if (g.type == ColliderShapeType::Mesh) return bounds().ClosestPoint(point);
    return ClosestPointOnShape(QueryShape::From(const_cast<Collider*>(this), g), point);
}

void Collider::OnEnable() {
    Engine::Current().GetOrAddSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent()) world->RemoveCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Property("attachedRigidbody", &Collider::attachedRigidbody);
    t.Property("bounds", &Collider::bounds);
}

}  // namespace engine
