#pragma once
// The overlay over the first level in play, as the game runs it: the game's modules, scene 0 and
// the overlay's prefab under an overlay canvas of the reference size 1080 x 1920 (what the
// console's in-game root gives it), on the offscreen renderer or with no drawing at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "console/performance/PerformanceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace overlay_test {

class LevelOverlay {
public:
    /// `screenshots`: draw offscreen at width x height; else no drawing.
    LevelOverlay(bool screenshots, int width, int height) {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{
            .contentDir = CREWFALL_CONTENT_DIR, .fixedClock = true, .frameDeltaTime = 1.0f / 60});
        crewfall::RegisterGameModules();
        crewfall::InstallRenderer(*engine_, {.headless = !screenshots,
                                             .screenshotFile = screenshots ? "unused.png" : "",
                                             .width = width,
                                             .height = height});
        engine_->Start(0);
        engine::GameObject* root = engine::GameObject::Create("Overlay Root");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 100;
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = engine::Vector2(1080, 1920);
        scaler->matchWidthOrHeight = 0;
        auto* prefab = engine_->assets().Load<engine::Prefab>(
            "console/performance/PerformanceOverlay.prefab.json");
        manager_ = engine::Instantiate(*prefab->root(), root->transform())
                       ->GetComponent<OrvoGames::OrvoConsole::Performance::PerformanceManager>();
    }
    ~LevelOverlay() {
        engine_.reset();
        engine::Input::Reset();
        engine::Log::SetEcho(true);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->Tick();
    }
    bool Screenshot(const std::string& file, std::string& why) {
        return crewfall::WriteScreenshot(*engine_, file, why);
    }

    engine::Engine& engine() { return *engine_; }
    OrvoGames::OrvoConsole::Performance::PerformanceManager* manager() { return manager_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    OrvoGames::OrvoConsole::Performance::PerformanceManager* manager_ = nullptr;
};

}  // namespace overlay_test
