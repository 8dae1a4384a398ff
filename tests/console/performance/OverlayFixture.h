#pragma once
// Shared by the overlay tests: a quiet engine over the game's content with a 1080 x 1920 screen, a
// main camera with the audio listener, and the overlay's prefab instanced under an overlay canvas
// (as the console's in-game root holds it). Settings can be changed between Instantiate and the
// first frame, which is when the manager initialises.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/performance/PerformanceManager.h"
#include "console/performance/PerformanceOverlayModule.h"
#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"

namespace overlay_test {

namespace P = OrvoGames::OrvoConsole::Performance;
using P::ModulePosition;
using P::ModulePreset;
using P::ModuleState;
using P::PerformanceManager;

inline constexpr const char* kPrefab = "console/performance/PerformanceOverlay.prefab.json";

class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        P::RegisterPerformanceOverlayModule();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{
            .contentDir = CREWFALL_CONTENT_DIR, .fixedClock = true, .frameDeltaTime = 1.0f / 60});
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        listener_ = camera->AddComponent<engine::AudioListener>();
        canvas_ = engine::DefaultControls::CreateCanvas("In-game root");
        logListener_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) warnings_.push_back(e.message);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logListener_);
        engine_.reset();
        engine::Input::Reset();
        engine::Log::SetEcho(true);
    }

    /// The overlay, awake but not yet through its first frame.
    PerformanceManager* Instantiate() {
        engine::Prefab* prefab = engine_->assets().Load<engine::Prefab>(kPrefab);
        engine::GameObject* root = engine::Instantiate(*prefab->root(), canvas_->transform());
        manager_ = root->GetComponent<PerformanceManager>();
        fps_ = root->GetComponentInChildren<P::Performance_FpsManager>(true);
        ram_ = root->GetComponentInChildren<P::Performance_RamManager>(true);
        audio_ = root->GetComponentInChildren<P::Performance_AudioManager>(true);
        return manager_;
    }
    /// The overlay after its first frame.
    PerformanceManager* Started() {
        Instantiate();
        Tick();
        return manager_;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick();
    }

    void Key(engine::InputEvent::Type type, engine::KeyCode key) {
        engine::InputEvent e;
        e.type = type;
        e.key = key;
        engine::Input::Enqueue(e);
    }
    void Down(engine::KeyCode key) { Key(engine::InputEvent::Type::KeyDown, key); }
    void Up(engine::KeyCode key) { Key(engine::InputEvent::Type::KeyUp, key); }
    /// Presses `held` and then `key` in one frame, and releases both in the next.
    void Chord(engine::KeyCode held, engine::KeyCode key) {
        Down(held);
        Down(key);
        Tick();
        Up(key);
        Up(held);
        Tick();
    }

    /// The states of the FPS, RAM and audio modules.
    std::vector<ModuleState> States() const {
        return {fps_->currentModuleState(), ram_->currentModuleState(),
                audio_->currentModuleState()};
    }
    /// An object below the overlay by path, e.g. "FPS Module/FPS Value".
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = manager_->transform();
        size_t begin = 0;
        while (t && begin <= path.size()) {
            const size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            engine::Transform* next = nullptr;
            for (engine::Transform* c : t->children())
                if (c->gameObject()->name() == name) next = c;
            t = next;
            begin = end + 1;
        }
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::Canvas* canvas_ = nullptr;
    engine::AudioListener* listener_ = nullptr;
    PerformanceManager* manager_ = nullptr;
    P::Performance_FpsManager* fps_ = nullptr;
    P::Performance_RamManager* ram_ = nullptr;
    P::Performance_AudioManager* audio_ = nullptr;
    std::vector<std::string> warnings_;
    int logListener_ = 0;
};

}  // namespace overlay_test
