#pragma once
// Shared by the console's tests: the game's first level with the console started as the executable
// starts it (start-up hooks after the first scene), on a quiet, headless 1080 x 1920 screen with a
// fixed step. Taps are given in screen pixels from the top-left corner, as input timelines give
// them. The process-wide registry and module list start empty for every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "console/BootStrap.h"
#include "console/LiveDebugModule.h"
#include "console/OrvoConsole.h"
#include "console/core/DebugConsole.h"
#include "console/core/ReflectionCore.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

namespace console_test {

using OrvoGames::OrvoConsole::OrvoConsole;
using OrvoGames::OrvoConsole::Layout::DebuggableItemBaseGUI;
using OrvoGames::OrvoConsole::Layout::DebugPanelWindow;

class ConsoleFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1080, kHeight = 1920;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine::Screen::SetSize(kWidth, kHeight);
        OrvoGames::OrvoConsole::DebugConsole::ResetForTesting();
        OrvoGames::OrvoConsole::ReflectionCore::ResetForTesting();
        OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs::SetTimeStop(false);
        crewfall::RegisterGameModules();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        crewfall::RenderOptions headless;
        headless.headless = true;
        crewfall::InstallRenderer(*engine_, headless);
        OrvoGames::OrvoConsole::BootStrap::Install(*engine_);
        engine_->Start(0);
        engine_->RunFrames(2);
    }
    void TearDown() override {
        engine_.reset();
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        OrvoGames::OrvoConsole::DebugConsole::ResetForTesting();
        engine::Log::SetEcho(true);
    }

    OrvoConsole& Console() {
        auto* c = engine::FindObjectOfType<OrvoConsole>(true);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    void Open() {
        Console().SetIsOpen(true);
        engine_->RunFrames(2);
    }

    void Queue(engine::InputEvent::Type type, float x, float y) {
        engine::InputEvent e;
        e.type = type;
        e.position = {x, float(kHeight) - y};
        engine::Input::Enqueue(e);
    }
    void Down(float x, float y) {
        Queue(engine::InputEvent::Type::PointerDown, x, y);
        engine_->Tick();
    }
    void Move(float x, float y) {
        Queue(engine::InputEvent::Type::PointerMove, x, y);
        engine_->Tick();
    }
    void Up(float x, float y) {
        Queue(engine::InputEvent::Type::PointerUp, x, y);
        engine_->Tick();
    }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    /// The live panel's row for an item, or null.
    template <class Row = DebuggableItemBaseGUI>
    Row* FindRow(const std::string& group, const std::string& property) {
        for (auto* row : engine::FindObjectsOfType<DebuggableItemBaseGUI>(true))
            if (row->Group() == group && row->Property() == property &&
                !row->gameObject()->destroyRequested())
                return dynamic_cast<Row*>(row);
        return nullptr;
    }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace console_test
