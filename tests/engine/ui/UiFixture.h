#pragma once
// Shared by the UI tests: a quiet engine over the game's content (for the UI shader), the render
// and UI modules registered, a 1080 x 1920 screen, and pointer and key events queued the way the
// window or an input timeline queues them.

#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/UiModule.h"

namespace ui_test {

class UiEngine {
public:
    UiEngine() {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = CREWFALL_CONTENT_DIR});
        engine::RegisterRenderModule();
        engine::RegisterUiModule();
        canvas_ = engine::DefaultControls::CreateCanvas();
    }
    ~UiEngine() { engine::Input::Reset(); }

    engine::Engine& operator*() { return *engine_; }
    engine::Engine* operator->() { return engine_.get(); }
    engine::Canvas* canvas() const { return canvas_; }
    engine::Transform* root() const { return canvas_->transform(); }

    static void Queue(engine::InputEvent::Type type, engine::Vector2 at, int id = 0) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        e.pointerId = id;
        engine::Input::Enqueue(e);
    }
    /// A tap: press in one frame, release in the next.
    void Tap(engine::Vector2 at) {
        Queue(engine::InputEvent::Type::PointerDown, at);
        engine_->Tick();
        Queue(engine::InputEvent::Type::PointerUp, at);
        engine_->Tick();
    }
    /// Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        Queue(engine::InputEvent::Type::PointerDown, from);
        engine_->Tick();
        for (int i = 1; i <= steps; ++i) {
            Queue(engine::InputEvent::Type::PointerMove, from + (to - from) * (float(i) / steps));
            engine_->Tick();
        }
        Queue(engine::InputEvent::Type::PointerUp, to);
        engine_->Tick();
    }
    void Type(std::string_view text) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Text;
        e.text = std::string(text);
        engine::Input::Enqueue(e);
        engine_->Tick();
    }
    void Key(engine::KeyCode key) {
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::KeyDown;
        down.key = key;
        engine::Input::Enqueue(down);
        engine_->Tick();
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::KeyUp;
        engine::Input::Enqueue(up);
        engine_->Tick();
    }

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
