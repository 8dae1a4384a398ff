#pragma once
// Shared by the player and camera tests: a fresh engine on the game's content (for the crew's
// animator controller), an empty data bank, a floor of box colliders with a navigation mesh, a
// joystick data asset made here, and the impostor built the way the level scene builds it: layer
// 7, tag "Player", a trigger collider with a kinematic body, a NavMeshAgent, an Animator and the
// PlayerController. The stick is driven by writing JoystickInput records into the asset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "databank/DataBankModule.h"
#include "databank/core/DataBankTables.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModule.h"
#include "input/JoystickData.h"
#include "input/VirtualInputModule.h"

namespace player_test {

using engine::Vector3;
using OrvoGames::Internal::VirtualInput::JoystickData;
using OrvoGames::Internal::VirtualInput::JoystickInput;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

/// The heading of a rotation: degrees in (-180, 180], 0 along +z, 90 along +x.
inline float Yaw(const engine::Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

class PlayerScene : public ::testing::Test {
protected:
    static constexpr float kSpeed = 4.0f;
    static constexpr float kDt = 1.0f / 60.0f;

    PlayerScene() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterNavModule();
        engine::RegisterAnimModule();
        engine::RegisterAnimationModule();
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
        RegisterPlayerModule();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        engine_ =
            std::make_unique<engine::Engine>(engine::Engine::Options{.contentDir = "content"});
        logId_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems_.push_back(e.message);
        });

        auto asset = std::make_unique<JoystickData>();
        asset->SetName("TestJoystick");
        JoystickInput rest;
        rest.radius = 180;
        rest.orientationAngle = -1;
        asset->SetEditorValue(rest);
        joystick_ = static_cast<JoystickData*>(
            engine_->assets().Add("resources/data/TestJoystick.asset.json", std::move(asset)));

        level_ = engine::GameObject::Create("Level");
        surface_ = level_->AddComponent<engine::NavMeshSurface>();
    }

    ~PlayerScene() override {
        engine::Log::RemoveListener(logId_);
        engine_.reset();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        engine::Time::SetTimeScale(1);
    }

    engine::BoxCollider* AddBox(const std::string& name, const Vector3& center,
                                const Vector3& size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(level_->transform());
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }

    /// A square floor with its top at y = 0; call BuildNavMesh once the level is complete.
    void AddFloor(float side = 30) {
        AddBox("Floor", Vector3(0, -0.25f, 0), Vector3(side, 0.5f, side));
    }
    void BuildNavMesh() { surface_->BuildNavMesh(); }

    /// The impostor, facing +z at `at`. Built inactive and activated once its fields are set, as a
    /// scene load does.
    PlayerController* AddPlayer(const Vector3& at = Vector3::zero()) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->SetActive(false);
        go->SetTag("Player");
        go->SetLayer(7);
        go->transform()->SetPosition(at);
        auto* sensor = go->AddComponent<engine::CapsuleCollider>();
        sensor->isTrigger = true;
        sensor->radius = 0.4f;
        sensor->height = 1.6f;
        sensor->center = Vector3(0, 0.8f, 0);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        // The crew model below the character object, as the level scene instances it.
        engine::GameObject* model =
            engine::Instantiate(*engine_->assets().Load<engine::ModelAsset>("models/Crew.gltf"));
        model->transform()->SetParent(go->transform(), false);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller =
            engine_->assets().Load<engine::AnimatorController>("controllers/Crew.controller.json");
        auto* player = go->AddComponent<PlayerController>();
        player->joystickData = joystick_;
        player->animator = animator;
        player->navMeshAgent = agent;
        player->speed = kSpeed;
        go->SetActive(true);
        return player;
    }

    /// Holds the stick at (x, y), pressed.
    void Stick(float x, float y) {
        JoystickInput r = joystick_->Value();
        r.joystick = engine::Vector2(x, y);
        r.active = true;
        joystick_->SetValue(r);
    }

    void Run(float seconds) { engine_->RunFrames(int(seconds * 60 + 0.5f)); }

    std::string CurrentState(const PlayerController& p) const {
        return std::string(p.animator->GetCurrentStateInfo(0).name);
    }

    std::unique_ptr<engine::Engine> engine_;
    JoystickData* joystick_ = nullptr;
    engine::GameObject* level_ = nullptr;
    engine::NavMeshSurface* surface_ = nullptr;
    std::vector<std::string> problems_;  // warnings and errors logged
    int logId_ = 0;
};

}  // namespace player_test
