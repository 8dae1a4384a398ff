/*
 * Looks up the body, object or transform behind a hit at each call through the collider reference,
 * so every accessor gives null once the collider is gone.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    if (!c) return nullptr;
    // A compound body thus reports one object whichever child collider was struck.
    if (Rigidbody* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->gameObject();
}

Transform* RaycastHit::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
