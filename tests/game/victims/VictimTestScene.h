/*
 * Gives each test its own engine and small level, then lets it place walls, a player and victims
 * by hand. The constructor registers the modules, builds the engine on the content folder and
 * creates the materials, events and floor that the Add helpers rely on. Run and Frames then
 * advance time, and nothing in the scene plays out between those calls. Results come back by three
 * routes: counters bound to event assets, log messages gathered in problems_, and the events file
 * parsed by Events. The destructor takes this down in a fixed order, because the listener and the
 * counters are reached through pointers into the fixture.
 */
#pragma once
// Shared by the victims' tests: a fresh engine on the game's content, an empty data bank, a floor
// with a navigation mesh, walls on layer 0, the impostor as the victims see it (layer 7, a trigger
// capsule on a kinematic body), and victims built the way the prefabs build them: layer 8, a kill
// trigger, a NavMeshAgent, the crew's Animator, a behaviour, the two alert effects and a field of
// view on the child "FieldOfView" carrying its cone's filter and renderer.
//
// The events log is written to a scratch file that Events() reads back.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "databank/DataBankModule.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/core/DataBankTables.h"
#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/slicing/SlicingModule.h"
#include "engine/ui/UiModule.h"
#include "game/effects/EffectsModule.h"
#include "game/flow/GameFlowModule.h"
#include "game/flow/Level.h"
#include "game/ui/GameUiModule.h"
#include "game/victims/DoTasksBehaviour.h"
#include "game/victims/FieldOfView.h"
#include "game/victims/RotateOnSelfBehaviour.h"
#include "game/victims/Victim.h"
#include "game/victims/VictimsModule.h"
#include "tests/support/TempFolder.h"

namespace victim_test {

using engine::Vector3;
using ScriptableEvent = OrvoGames::Internal::DataBank::ScriptableEvent<>;

// Masks hold one bit per layer: 1 for walls, 128 + 1024 = 1152 for the player and the bodies.
// Living victims (layer 8) and the floor (layer 9) are in neither, so they neither block a view
// nor count as targets.
constexpr int kObstacleMask = 1 << 0;
constexpr int kTargetMask = (1 << 7) | (1 << 10);

/// The heading of a transform: degrees in (-180, 180], 0 along +z, 90 along +x.
inline float Yaw(const engine::Transform& t) {
    // x comes first in atan2 so that the angle is measured from +z: a forward of (1, 0, 0) gives
    // 90. Height is ignored.
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

/// Counts the raises of an event asset.
struct RaiseCounter {
    int count = 0;
    void On() { ++count; }
};

class VictimScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // None adds no behaviour component at all, for tests of a victim without one.
    enum class Kind { Turning, Tasks, None };

    VictimScene() {
        engine::Log::SetEcho(false);
        engine::RegisterPhysicsModule();
        engine::RegisterNavModule();
        engine::RegisterAnimModule();
        engine::RegisterAnimationModule();
        engine::RegisterRenderModule();
        engine::RegisterUiModule();
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        engine::RegisterSlicingModule();
        RegisterGameFlowModule();
        RegisterGameUiModule();
        RegisterEffectsModule();
        RegisterVictimsModule();
        // The tables are static and outlive an engine, so they are emptied before the new engine
        // is built and again on teardown.
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        // The path is relative, so the tests must run from the folder that holds "content".
        engine_ =
            std::make_unique<engine::Engine>(engine::Engine::Options{.contentDir = "content"});
        // Keeps every message that is not plain information. Listening starts after the engine is
        // built, so messages from its construction are not collected. The lambda holds this, which
        // is why the destructor must remove it.
        logId_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) problems_.push_back(e.message);
        });
        engine::EventLog::Open(events_.path() / "events.jsonl");
        search_ = AddMaterial("Search");
        suspicious_ = AddMaterial("Suspicious");
        detected_ = AddMaterial("Detected");
        loseEvent_ = AddEvent("TestLose", lose_);
        killEvent_ = AddEvent("TestKill", kills_);
        level_ = engine::GameObject::Create("Level");
        surface_ = level_->AddComponent<engine::NavMeshSurface>();
        // The centre is at -0.25 and the box is 0.5 thick, so its top is exactly y = 0, the height
        // where players and victims are placed. It reaches 30 units each way from the origin.
        AddBox("Floor", Vector3(0, -0.25f, 0), Vector3(60, 0.5f, 60), 9);
    }

    // The log file is closed while its temporary folder still exists, since members are destroyed
    // after this body. The listener goes before the engine, so messages from the engine's shutdown
    // no longer reach problems_.
    ~VictimScene() override {
        engine::EventLog::Close();
        engine::Log::RemoveListener(logId_);
        engine_.reset();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }

    // The asset store takes ownership and the returned pointer is only borrowed, valid while the
    // engine lives. "Search" is stored as materials/TestSearch.material.json, but the material's
    // own name stays "Search".
    engine::Material* AddMaterial(const std::string& name) {
        auto m = std::make_unique<engine::Material>("Unlit");
        m->SetName(name);
        return static_cast<engine::Material*>(
            engine_->assets().Add("materials/Test" + name + ".material.json", std::move(m)));
    }

    // The event keeps the counter's address, so the counter must outlive it. lose_ and kills_ do,
    // because the destructor resets the engine before any member is destroyed.
    ScriptableEvent* AddEvent(const std::string& name, RaiseCounter& counter) {
        auto e = std::make_unique<ScriptableEvent>();
        e->SetName(name);
        auto* event = static_cast<ScriptableEvent*>(
            engine_->assets().Add("resources/events/" + name + ".asset.json", std::move(e)));
        event->AddOnInvoked({&counter, &RaiseCounter::On});
        return event;
    }

    // Does not sync physics. A wall added before a victim is picked up by the sync at the end of
    // AddVictim; one added or moved later needs its own SyncTransforms before a direct query.
    engine::BoxCollider* AddBox(const std::string& name, const Vector3& center, const Vector3& size,
                                int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetParent(level_->transform());
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }
    /// A wall 2.5 high and 0.2 thick standing on the floor.
    engine::BoxCollider* AddWall(const Vector3& center, const Vector3& size = {6, 2.5f, 0.2f}) {
        // The y of center is ignored: half the height is used instead, so a wall 2.5 high is
        // centred at 1.25 and its foot rests on y = 0.
        return AddBox("Wall", Vector3(center.x, size.y * 0.5f, center.z), size, 0);
    }

    // The position is that of the feet: the capsule is 1.6 high and centred 0.8 up, so it spans y
    // 0 to 1.6 and crosses the eye height of 0.5. Unlike walls and victims, the player is not put
    // under the level.
    engine::GameObject* AddPlayer(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Player");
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
        engine::Physics::SyncTransforms();
        return go;
    }

    // A plain aggregate, so a test can name just what differs, as in {.at = {1, 0, 5}}. Named
    // fields must follow the order of declaration.
    struct VictimSetup {
        Vector3 at = Vector3::zero();
        float yaw = 0;
        Kind kind = Kind::Turning;
        float viewRadius = 8;
        float viewAngle = 90;
        bool withFieldOfView = true;
        bool withAnimator = true;
        bool withAgent = true;
        bool zabbo = false;
    };

    /// Built inactive and activated once complete, as a scene load does. Not initialised.
    Victim* AddVictim(const VictimSetup& s) {
        engine::GameObject* go = engine::GameObject::Create("Victim");
        // Held inactive while components are added and their fields filled, so that activation at
        // the end meets a fully wired victim.
        go->SetActive(false);
        go->transform()->SetParent(level_->transform());
        go->SetLayer(8);
        go->transform()->SetPosition(s.at);
        go->transform()->SetRotation(engine::Quaternion::Euler(0, s.yaw, 0));
        auto* trigger = go->AddComponent<engine::CapsuleCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.5f;
        trigger->height = 1.6f;
        trigger->center = Vector3(0, 0.8f, 0);
        if (s.withAgent) go->AddComponent<engine::NavMeshAgent>();
        if (s.withAnimator) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->controller = engine_->assets().Load<engine::AnimatorController>(
                "controllers/Crew.controller.json");
        }
        if (s.kind == Kind::Turning) go->AddComponent<RotateOnSelfBehaviour>();
        if (s.kind == Kind::Tasks) go->AddComponent<DoTasksBehaviour>();
        // The effects are only children with these names; no field of the victim is set to them
        // here. With playOnAwake off, activating the victim does not set them playing.
        for (const char* alert : {"AlertExclamation", "AlertWTF", "AlertQuestion"}) {
            engine::GameObject* fx = engine::GameObject::Create(alert);
            fx->transform()->SetParent(go->transform(), false);
            fx->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
        }
        auto* victim = go->AddComponent<Victim>();
        victim->triggerCollider = trigger;
        victim->playerLoseEvent = loseEvent_;
        victim->onEnemyKilled = killEvent_;
        victim->isZabboCharacter = s.zabbo;
        if (s.withFieldOfView) {
            engine::GameObject* cone = engine::GameObject::Create("FieldOfView");
            cone->transform()->SetParent(go->transform(), false);
            // The eye sits 0.5 above the feet, low enough for a standing wall to block it and for
            // the player's capsule to be in its plane.
            cone->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
            auto* filter = cone->AddComponent<engine::MeshFilter>();
            auto* renderer = cone->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterial(search_);
            auto* fov = cone->AddComponent<FieldOfView>();
            fov->viewRadius = s.viewRadius;
            fov->viewAngle = s.viewAngle;
            fov->targetMask = kTargetMask;
            fov->obstacleMask = kObstacleMask;
            fov->searchMaterial = search_;
            fov->suspectfulMaterial = suspicious_;
            fov->detectedMaterial = detected_;
            fov->victim = victim;
            // Half a ray per degree: the default 90 degree cone has 45 steps of 2 degrees, which
            // makes 46 rays.
            fov->meshResolution = 0.5f;
            // Four halvings narrow the 2 degree gap between neighbouring rays to 0.125 degrees at
            // a wall's edge.
            fov->edgeResolveIterations = 4;
            fov->edgeDstThreshold = 0.5f;
            fov->viewMeshRenderer = renderer;
            fov->viewMeshFilter = filter;
        }
        go->SetActive(true);
        // Lets a test query physics at once, without running a frame. Walls added earlier are
        // synced here too.
        engine::Physics::SyncTransforms();
        return victim;
    }

    /// Numbers the level's stations and victims as the level manager does (navigation included).
    int InitLevel() {
        auto* level = level_->GetComponent<Level>();
        // The Level component is added on the first call only. Later calls reuse it and run its
        // Init again, for instance after more victims were added.
        if (!level) {
            level = level_->AddComponent<Level>();
            level->navMeshSurface = surface_;
        }
        return level->Init();
    }

    // Adding a half rounds to the nearest frame, so a product just under a whole number is not cut
    // down: 0.45 s gives 27 frames, not 26.
    void Run(float seconds) { engine_->RunFrames(int(seconds * 60 + 0.5f)); }
    void Frames(int n) { engine_->RunFrames(n); }

    /// The events logged so far, of `type` (every type when empty).
    std::vector<nlohmann::json> Events(const std::string& type = "") const {
        // Reads the file from the start on each call, so the result covers everything since the
        // fixture opened it, in the order written. A line that is not valid JSON makes parse throw
        // and fails the test.
        std::vector<nlohmann::json> out;
        std::ifstream in(events_.path() / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (type.empty() || e["type"] == type) out.push_back(e);
        }
        return out;
    }

    int ProblemsMentioning(const std::string& text) const {
        int n = 0;
        // Adds one per message that contains the text, however often it occurs in it. An empty
        // text matches every message.
        for (const std::string& p : problems_) n += p.find(text) != std::string::npos;
        return n;
    }

    // Declared first and so destroyed last, which keeps the folder in place until everything else
    // is gone.
    engine::test::TempFolder events_;
    std::unique_ptr<engine::Engine> engine_;
    // This pointer and the ones below it are borrowed from the engine's world and assets, and must
    // not be used once engine_ is reset.
    engine::GameObject* level_ = nullptr;
    engine::NavMeshSurface* surface_ = nullptr;
    engine::Material* search_ = nullptr;
    engine::Material* suspicious_ = nullptr;
    engine::Material* detected_ = nullptr;
    RaiseCounter lose_, kills_;
    ScriptableEvent* loseEvent_ = nullptr;
    ScriptableEvent* killEvent_ = nullptr;
    // Filled by the log listener in order of arrival. Tests that expect a clean run check that it
    // is empty.
    std::vector<std::string> problems_;
    int logId_ = 0;
};

}  // namespace victim_test
