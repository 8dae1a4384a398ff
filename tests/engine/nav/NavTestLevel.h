#pragma once
// A small level for the navigation tests: a fresh engine, a "Level" object with a NavMeshSurface,
// and helpers that put box colliders (floor, walls, obstacles) under it and agents on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"

namespace engine::test {

class NavTestLevel : public ::testing::Test {
protected:
    NavTestLevel() : engine_({.contentDir = "."}) {
        Log::SetEcho(false);
        logId_ = Log::AddListener([this](const LogEntry& e) {
            if (e.level != LogLevel::Info) problems_.push_back(e.message);
        });
        level_ = GameObject::Create("Level");
        surface_ = level_->AddComponent<NavMeshSurface>();
    }
    ~NavTestLevel() override {
        Log::RemoveListener(logId_);
        Time::SetTimeScale(1);
    }

    BoxCollider* AddBox(const std::string& name, const Vector3& center, const Vector3& size,
                        float yaw = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : level_)->transform());
        go->transform()->SetPositionAndRotation(center, Quaternion::Euler(0, yaw, 0));
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    /// A square floor whose top is at y = 0.
    BoxCollider* AddFloor(float side = 20) {
        return AddBox("Floor", Vector3(0, -0.25f, 0), Vector3(side, 0.5f, side));
    }
    NavMeshAgent* AddAgent(const Vector3& position, const std::string& name = "Crew") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<NavMeshAgent>();
    }
    /// Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (done()) return true;
            engine_.Tick();
        }
        return done();
    }
    static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

    Engine engine_;
    GameObject* level_;
    NavMeshSurface* surface_;
    std::vector<std::string> problems_;  // warnings and errors logged
    int logId_;
};

}  // namespace engine::test
