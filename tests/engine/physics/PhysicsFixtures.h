/*
 * Builds small physics scenes on an engine made afresh for each test and counts the contact calls
 * that objects receive. The scene helpers start from Object, which places a named game object on a
 * layer, then attach a collider or body and return it so the test can change it further.
 * Simulation advances when a test calls Step, so a scene is normally built and given its counters
 * first. Contact calls then land in the counters' public fields, which the test reads directly.
 */
#pragma once
// A scratch engine with helpers that build simple physics scenes, and a behaviour that counts the
// contact calls it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

namespace physics_test {

using engine::Vector3;

class ContactCounter : public engine::Behaviour {
    ENGINE_TYPE(ContactCounter, engine::Behaviour)
public:
    int triggerEnters = 0;
    int collisionEnters = 0;
    // Trigger and collision entries share this list in the order they arrive, so a ball that
    // enters a volume and then lands gives Volume, Floor.
    std::vector<std::string> others;  // the other collider's object, per call
    // Overwritten by each collision entry; trigger entries leave it alone.
    engine::Collision lastCollision;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnters;
        others.push_back(other.gameObject()->name());
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisionEnters;
        others.push_back(c.gameObject->name());
        lastCollision = c;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Runs before every test, so registration is repeated within one process, each time ahead
        // of the engine's construction.
        engine::RegisterPhysicsModule();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
    }
    void TearDown() override { engine_.reset(); }

    engine::GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The position is the box's centre: at y = -0.5 with a height of 1, its top face lies at 0.
    engine::BoxCollider* Box(const std::string& name, const Vector3& position,
                             const Vector3& size = Vector3::one(), int layer = 0) {
        auto* box = Object(name, position, layer)->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }
    engine::SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                                   int layer = 0) {
        auto* s = Object(name, position, layer)->AddComponent<engine::SphereCollider>();
        s->radius = radius;
        return s;
    }
    // Takes any component, a transform included, because the body goes on that component's game
    // object.
    engine::Rigidbody* Body(engine::Component& on, bool kinematic = false, bool gravity = true) {
        auto* rb = on.gameObject()->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    /// A kinematic shoulder box at (0, 5, 0) and, beside it along +x, a capsule arm 1.6 long with
    /// a body and a joint to the shoulder at its inner end.
    struct Limb {
        engine::GameObject* arm;
        engine::Rigidbody* body;
        engine::CharacterJoint* joint;
    };
    // The capsule lies along x and is centred at x = 1, so its height of 1.6, caps included, spans
    // 0.2 to 1.8 and clears the shoulder, which ends at 0.1.
    Limb HangingLimb() {
        auto* shoulder = Box("Shoulder", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        Body(*shoulder, true);
        engine::GameObject* arm = Object("Arm", {1, 5, 0});
        auto* capsule = arm->AddComponent<engine::CapsuleCollider>();
        capsule->direction = 0;
        capsule->radius = 0.1f;
        capsule->height = 1.6f;
        engine::Rigidbody* body = Body(*capsule);
        auto* joint = arm->AddComponent<engine::CharacterJoint>();
        // The shoulder has to have its body by now, since the joint connects to a body and not to
        // a collider.
        joint->connectedBody = shoulder->attachedRigidbody();
        // In the arm's own space: 1 - 1 = 0 puts the anchor at the shoulder's centre.
        joint->anchor = {-1, 0, 0};  // at the shoulder
        return {arm, body, joint};
    }
    template <class T>
    ContactCounter* Counter(T& on) {
        return on.gameObject()->template AddComponent<ContactCounter>();
    }
    void Step(int frames = 1) { engine_->RunFrames(frames); }

    engine::test::TempFolder content_;
    // Declared after the folder, so it is destroyed first even without TearDown.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace physics_test
