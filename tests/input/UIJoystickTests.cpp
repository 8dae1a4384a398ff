// The drawn joystick: ring and knob follow the record the touch area publishes (size, turn, knob
// offset, ring centre, hiding), only while the drawing is enabled; and the game's joystick prefab,
// loaded into a scene, steering right under a drag to the right.

#include <nlohmann/json.hpp>

#include "engine/core/ObjectLoader.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "input/TwoAxisGestureDetection.h"
#include "input/UIJoystick.h"
#include "tests/input/JoystickFixture.h"

namespace {

using engine::DefaultControls;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using joystick_test::JoystickFixture;
using OrvoGames::Internal::VirtualInput::JoystickInput;
using OrvoGames::Internal::VirtualInput::TwoAxisGestureDetection;
using OrvoGames::Internal::VirtualInput::UIJoystick;

class UIJoystickTest : public JoystickFixture {
protected:
    /// A drawn joystick at `at` inside the touch area, its ring and knob side by side.
    UIJoystick* AddDrawing(Vector2 at, bool autoHide) {
        GameObject* root = DefaultControls::CreateUiObject("Stick", area_->transform(), {0, 0}, at);
        ring_ = RectTransform::Of(
            DefaultControls::CreateImage("Ring", root->transform(), engine::Color::white())
                ->gameObject());
        knob_ = RectTransform::Of(
            DefaultControls::CreateImage("Knob", root->transform(), engine::Color::white())
                ->gameObject());
        ring_->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
        knob_->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
        root->SetActive(false);
        auto* drawing = root->AddComponent<UIJoystick>();
        drawing->joystickData = data_;
        drawing->background = ring_;
        drawing->handle = knob_;
        drawing->handlePosition = 0.5f;
        drawing->handleSize = 1.5f;
        drawing->autoHide = autoHide;
        root->SetActive(true);
        return drawing;
    }
    Vector2 KnobAt() const {
        const engine::Vector3 p = knob_->transform()->localPosition();
        return Vector2(p.x, p.y);
    }

    RectTransform* ring_ = nullptr;
    RectTransform* knob_ = nullptr;
};

TEST_F(UIJoystickTest, DrawsRingAndKnobFromEachPublishedRecord) {
    SetRecord(-1);
    AddDetector<TwoAxisGestureDetection>([](TwoAxisGestureDetection& d) {
        d.floating = true;
        d.autoReset = true;
    });
    UIJoystick* drawing = AddDrawing({30, -40}, true);
    // At creation the ring's centre is where the drawing was placed.
    EXPECT_VEC2_NEAR(Record().positionInRect, 30, -40);
    EXPECT_VEC2_NEAR(ring_->rect().size(), 200, 200);
    EXPECT_VEC2_NEAR(knob_->rect().size(), 150, 150);
    EXPECT_LT(engine::Quaternion::Angle(ring_->transform()->localRotation(),
                                        engine::Quaternion::Euler(0, 0, -1)),
              0.01f);
    EXPECT_FALSE(ring_->gameObject()->activeSelf());  // hidden until pressed
    EXPECT_FALSE(knob_->gameObject()->activeSelf());

    Down({110, -40});  // inside the ring: the centre stays
    EXPECT_TRUE(ring_->gameObject()->activeSelf());
    EXPECT_TRUE(knob_->gameObject()->activeSelf());
    EXPECT_VEC2_NEAR(KnobAt(), 40, 0);  // stick (0.8, 0), halved by handlePosition 0.5
    EXPECT_VEC2_NEAR(knob_->anchoredPosition(), 40, 0);
    Move({30, 60});
    EXPECT_VEC2_NEAR(KnobAt(), 0, 50);
    Up({30, 60});
    EXPECT_FALSE(ring_->gameObject()->activeSelf());
    EXPECT_VEC2_NEAR(KnobAt(), 0, 0);

    // A floating press far away moves the whole drawing there.
    Down({-300, 200});
    EXPECT_VEC2_NEAR(drawing->GetComponent<RectTransform>()->anchoredPosition(), -300, 200);
    Up({-300, 200});

    // Disabled, it stops drawing; enabled again, it follows the next change.
    drawing->SetEnabled(false);
    Down({-200, 200});  // a radius from the centre: the ring re-centres on the finger
    EXPECT_VEC2_NEAR(KnobAt(), 0, 0);
    drawing->SetEnabled(true);
    Move({-200, 300});
    EXPECT_VEC2_NEAR(KnobAt(), 0, 50);
}

TEST_F(UIJoystickTest, WithoutAutoHideRingAndKnobStayShownAndTheRingTurnsWithTheAxis) {
    SetRecord(30, 80);
    AddDrawing({0, 0}, false);
    JoystickInput r = Record();
    r.active = false;
    r.joystick = Vector2(0.5f, 0);
    data_->SetValue(r);
    EXPECT_TRUE(ring_->gameObject()->activeSelf());
    EXPECT_VEC2_NEAR(ring_->rect().size(), 160, 160);
    EXPECT_VEC2_NEAR(KnobAt(), 20, 0);
    EXPECT_LT(engine::Quaternion::Angle(ring_->transform()->localRotation(),
                                        engine::Quaternion::Euler(0, 0, 30)),
              0.01f);
}

// The game's prefab: a drag to the right on the lower screen publishes a stick pointing right.
TEST(JoystickPrefab, ADragRightOnTheLowerScreenPointsTheStickRight) {
    engine::Log::SetEcho(false);
    engine::Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
    {
        engine::Engine e({.contentDir = CREWFALL_CONTENT_DIR});
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::ObjectLoader loader(e, "joystick test scene");
        loader.LoadDocument(
            nlohmann::json::parse(R"({"objects": [{"prefab": "prefabs/Joystick.prefab.json"}]})"),
            &e.scenes().activeScene(), nullptr);
        loader.Activate();
        e.Tick();
        auto* data = e.assets().Load<OrvoGames::Internal::VirtualInput::JoystickData>(
            "resources/data/JoystickData.asset.json");
        EXPECT_FALSE(data->Value().active);

        auto queue = [](engine::InputEvent::Type type, Vector2 at) {
            engine::InputEvent ev;
            ev.type = type;
            ev.position = at;
            engine::Input::Enqueue(ev);
        };
        queue(engine::InputEvent::Type::PointerDown, {300, 400});
        e.Tick();
        for (int i = 1; i <= 4; ++i) {
            queue(engine::InputEvent::Type::PointerMove, {300.0f + 75 * i, 400});
            e.Tick();
        }
        e.RunFrames(30);  // the designer's damping settles
        JoystickInput r = data->Value();
        EXPECT_TRUE(r.active);
        EXPECT_NEAR(r.joystick.x, 1, 1e-3f);
        EXPECT_NEAR(r.joystick.y, 0, 1e-3f);
        GameObject* knob = GameObject::Find("Knob");
        ASSERT_NE(knob, nullptr);
        EXPECT_TRUE(knob->activeSelf());
        EXPECT_GT(knob->transform()->localPosition().x, 100);

        queue(engine::InputEvent::Type::PointerUp, {600, 400});
        e.RunFrames(30);
        r = data->Value();
        EXPECT_FALSE(r.active);
        EXPECT_LT(r.joystick.magnitude(), 1e-3f);
        EXPECT_FALSE(knob->activeSelf());
    }
    engine::Input::Reset();
    engine::Log::SetEcho(true);
}

}  // namespace
