/*
 * Each test gets a fresh engine from SetUp, built over a temporary content folder, and drops it in
 * TearDown. Test bodies run between those two steps, create their objects with the helpers and
 * then advance the engine frame by frame.
 */
#pragma once
// A scratch engine (fixed 1/60 s frames) with helpers to make targets, virtual cameras and a brain.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/TempFolder.h"

namespace vcam_test {

// The tolerance applies to each axis separately, not to the distance between the points.
inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class VcamTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine_ =
            std::make_unique<engine::Engine>(engine::Engine::Options{.contentDir = dir_.path()});
    }
    void TearDown() override { engine_.reset(); }

    engine::Engine& engine() { return *engine_; }

    engine::Transform* Target(const engine::Vector3& at, float yaw = 0) {
        auto* go = engine::GameObject::Create("Target");
        go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        return go->transform();
    }
    engine::VirtualCamera* Vcam(const char* name, int priority,
                                engine::Transform* follow = nullptr) {
        auto* go = engine::GameObject::Create(name);
        auto* cam = go->AddComponent<engine::VirtualCamera>();
        cam->priority = priority;
        cam->follow = follow;
        // With no aim the rotation stays as set, so a test that wants aiming has to turn it on.
        cam->aim = engine::CameraAim::None;
        return cam;
    }
    engine::CameraBrain* Brain(float blendTime) {
        // The lens binder test matches this name, so renaming the object would leave its brain
        // without a writer.
        auto* go = engine::GameObject::Create("Main Camera");
        auto* brain = go->AddComponent<engine::CameraBrain>();
        brain->defaultBlendTime = blendTime;
        return brain;
    }

private:
    // Declared before engine_, so the folder exists before the engine and outlives it.
    engine::test::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace vcam_test
