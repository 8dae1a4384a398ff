#pragma once
// Shared by the joystick tests: a quiet engine over the game's content, a 1080 x 1920 screen with
// an overlay canvas at scale 1 (canvas units are screen pixels), and a touch area covering the
// lower half of the screen. Points are given area-local (origin at the area's centre, screen
// (540, 480)) and queued as the window or an input timeline queues pointer events.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "input/JoystickData.h"
#include "input/VirtualInputModule.h"

namespace joystick_test {

using OrvoGames::Internal::VirtualInput::JoystickData;
using OrvoGames::Internal::VirtualInput::JoystickInput;

class JoystickFixture : public ::testing::Test {
protected:
    static constexpr float kRadius = 100;
    static inline const engine::Vector2 kAreaCentre{540, 480};

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        data_ = engine_->assets().Load<JoystickData>("resources/data/JoystickData.asset.json");
        canvas_ = engine::DefaultControls::CreateCanvas();
        area_ =
            engine::DefaultControls::CreateImage("TouchArea", canvas_->transform(),
                                                 engine::Color(1, 1, 1, 0), {1080, 960}, {0, -480})
                ->gameObject();
    }
    void TearDown() override {
        engine_.reset();
        engine::Input::Reset();
        engine::Log::SetEcho(true);
    }

    /// Stores a record with the test radius, centred on the area, at rest.
    void SetRecord(float orientationAngle, float radius = kRadius) {
        JoystickInput r;
        r.radius = radius;
        r.orientationAngle = orientationAngle;
        data_->SetValue(r);
    }
    /// A detector of type T on the touch area, configured by `configure` before it wakes.
    template <class T, class F>
    T* AddDetector(F&& configure) {
        area_->SetActive(false);
        T* d = area_->AddComponent<T>();
        d->joystickData = data_;
        configure(*d);
        area_->SetActive(true);
        engine_->Tick();
        return d;
    }

    JoystickInput Record() const { return data_->Value(); }

    void Queue(engine::InputEvent::Type type, engine::Vector2 local, int id = 0) {
        engine::InputEvent e;
        e.type = type;
        e.position = kAreaCentre + local;
        e.pointerId = id;
        engine::Input::Enqueue(e);
    }
    void Down(engine::Vector2 local, int id = 0) {
        Queue(engine::InputEvent::Type::PointerDown, local, id);
        engine_->Tick();
    }
    void Move(engine::Vector2 local, int id = 0) {
        Queue(engine::InputEvent::Type::PointerMove, local, id);
        engine_->Tick();
    }
    void Up(engine::Vector2 local, int id = 0) {
        Queue(engine::InputEvent::Type::PointerUp, local, id);
        engine_->Tick();
    }

    std::unique_ptr<engine::Engine> engine_;
    JoystickData* data_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    engine::GameObject* area_ = nullptr;
};

}  // namespace joystick_test

#define EXPECT_VEC2_NEAR(actual, ex, ey)           \
    do {                                           \
        const engine::Vector2 v_ = (actual);       \
        EXPECT_NEAR(v_.x, (ex), 1e-4f) << #actual; \
        EXPECT_NEAR(v_.y, (ey), 1e-4f) << #actual; \
    } while (0)
