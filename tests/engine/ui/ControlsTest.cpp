// The controls driven as a player drives them: pointer and key events queued and the engine
// ticked — a toggle group, a slider, an integer input field — and the order in which the UI
// raycast reports overlapping elements.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::DefaultControls;
using engine::Vector2;

// The canvas is 1080 x 1920 at scale 1 on the default screen: canvas units are screen pixels,
// and an element anchored at the centre with anchored position p is centred on (540, 960) + p.
Vector2 Screen(Vector2 p) {
    return Vector2(540, 960) + p;
}

TEST(Controls, ToggleGroupSwitchesThroughTapsAndReportsOffBeforeOn) {
    ui_test::UiEngine ui;
    auto* groupObject = DefaultControls::CreateUiObject("Group", ui.root(), {600, 400});
    auto* group = groupObject->AddComponent<engine::ToggleGroup>();
    std::vector<std::string> events;
    engine::Toggle* toggles[3];
    for (int i = 0; i < 3; ++i) {
        toggles[i] =
            DefaultControls::CreateToggle("T" + std::to_string(i), groupObject->transform(),
                                          "Option", {300, 60}, {0, 100.0f - 100 * i});
        toggles[i]->SetGroup(group);
        toggles[i]->onValueChanged.AddListener([&events, i](std::span<const std::any> a) {
            events.push_back(std::to_string(i) + (std::any_cast<bool>(a[0]) ? " on" : " off"));
        });
    }
    ui->Tick();  // the group starts: with no switch-off allowed, its first toggle goes on
    EXPECT_TRUE(toggles[0]->isOn());
    events.clear();

    ui.Tap(Screen({-100, 0}));  // the second toggle's box
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"0 off", "1 on"}));

    events.clear();
    ui.Tap(Screen({-100, 0}));  // tapping the one that is on cannot switch the group off
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(events.empty());

    group->allowSwitchOff = true;
    ui.Tap(Screen({-100, 0}));
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"1 off"}));
    EXPECT_FALSE(group->AnyTogglesOn());

    // A press that slides off before release does not click.
    events.clear();
    ui.Drag(Screen({-100, -100}), Screen({400, -700}));
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_TRUE(events.empty());
}

TEST(Controls, SliderFollowsPressAndDragAndRoundsWholeNumbers) {
    ui_test::UiEngine ui;
    // 440 wide with a 40 high handle: the handle's centre travels 400 units, from x = -200 to 200.
    engine::Slider* slider = DefaultControls::CreateSlider("Slider", ui.root(), {440, 40});
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged.AddListener(
        [&](std::span<const std::any> a) { values.push_back(std::any_cast<float>(a[0])); });
    ui->Tick();

    ui.Tap(Screen({100, 0}));  // three quarters along
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);

    // A press on the handle grabs it where it was pressed: no jump, then it follows the drag.
    values.clear();
    ui.Drag(Screen({110, 0}), Screen({-90, 0}), 5);
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.front(), 6.5f, 1e-3f);  // the first 40-unit step of the drag: one unit

    slider->SetWholeNumbers(true);
    EXPECT_EQ(slider->value(), 2.0f);              // 2.5 rounds half to even
    ui.Drag(Screen({-200, 0}), Screen({500, 0}));  // far past the end: clamped to the maximum
    EXPECT_EQ(slider->value(), 10.0f);
    // The handle sits at the value.
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 1.0f);

    slider->SetInteractable(false);
    ui.Tap(Screen({-200, 0}));
    EXPECT_EQ(slider->value(), 10.0f);
}

TEST(Controls, IntegerInputFieldTakesDigitsEditsAndSubmitsOnReturn) {
    ui_test::UiEngine ui;
    engine::InputField* field = DefaultControls::CreateInputField("Count", ui.root());
    field->contentType = engine::ContentType::IntegerNumber;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener(
        [&](std::span<const std::any> a) { changed.push_back(std::any_cast<std::string>(a[0])); });
    field->onEndEdit.AddListener(
        [&](std::span<const std::any> a) { ended.push_back(std::any_cast<std::string>(a[0])); });
    ui->Tick();

    ui.Type("12");  // not focused yet: ignored
    EXPECT_EQ(field->text(), "");

    ui.Tap(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), field->gameObject());
    ui.Type("-4a2.5");  // a minus first, digits; letters and the point are refused
    EXPECT_EQ(field->text(), "-425");
    ui.Type("-");  // a second minus is refused
    EXPECT_EQ(field->text(), "-425");
    ui.Key(engine::KeyCode::Backspace);
    EXPECT_EQ(field->text(), "-42");
    ui.Key(engine::KeyCode::LeftArrow);
    ui.Key(engine::KeyCode::LeftArrow);
    ui.Type("7");
    EXPECT_EQ(field->text(), "-742");
    EXPECT_EQ(field->textComponent->text(), "-742");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_TRUE(ended.empty());

    ui.Key(engine::KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"-742"});
    EXPECT_EQ(changed.back(), "-742");
    EXPECT_EQ(std::stoi(field->text()), -742);

    // Escape restores the text editing began with.
    ui.Tap(Screen({0, 0}));
    ui.Type("99");
    ui.Key(engine::KeyCode::Escape);
    EXPECT_EQ(field->text(), "-742");
    EXPECT_EQ(ended.back(), "-742");

    // A press elsewhere ends editing too; code-set text is filtered like typed text.
    ui.Tap(Screen({0, 0}));
    ui.Tap(Screen({0, 600}));
    EXPECT_FALSE(field->isFocused());
    field->SetText("3x1");
    EXPECT_EQ(field->text(), "31");
}

TEST(Controls, RaycastReportsOverlappingElementsFrontToBack) {
    ui_test::UiEngine ui;
    // Back panel, a button over it, its label (no raycast target), and a sibling drawn later that
    // overlaps the button's right half; a second canvas with a higher sorting order on top of all.
    engine::Image* panel =
        DefaultControls::CreateImage("Panel", ui.root(), engine::Color::gray(), {800, 800});
    engine::Button* button =
        DefaultControls::CreateButton("Button", panel->transform(), "Go", {300, 100});
    engine::Image* cover = DefaultControls::CreateImage("Cover", panel->transform(),
                                                        engine::Color::red(), {200, 200}, {150, 0});
    engine::Canvas* top = DefaultControls::CreateCanvas("Top");
    top->sortingOrder = 5;
    engine::Image* badge = DefaultControls::CreateImage(
        "Badge", top->transform(), engine::Color::blue(), {100, 100}, {100, 0});
    engine::Image* hidden = DefaultControls::CreateImage("Hidden", panel->transform(),
                                                         engine::Color::green(), {900, 900});
    hidden->gameObject()->SetActive(false);
    ui->Tick();

    std::vector<engine::RaycastResult> hits;
    auto names = [&](Vector2 at) {
        engine::EventSystem::current()->RaycastAll(Screen(at), hits);
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    };
    EXPECT_EQ(names({100, 0}), (std::vector<std::string>{"Badge", "Cover", "Button", "Panel"}));
    EXPECT_EQ(names({-100, 0}), (std::vector<std::string>{"Button", "Panel"}));
    EXPECT_EQ(names({0, 350}), (std::vector<std::string>{"Panel"}));
    EXPECT_TRUE(names({0, 500}).empty());

    // The front element takes the press: a tap on the covered half of the button hits the cover.
    int clicks = 0;
    button->onClick.AddListener([&](auto) { ++clicks; });
    ui.Tap(Screen({130, 0}));
    EXPECT_EQ(clicks, 0);
    ui.Tap(Screen({-100, 0}));
    EXPECT_EQ(clicks, 1);
    // Not a raycast target: the press goes through to what is below.
    cover->raycastTarget = false;
    badge->gameObject()->SetActive(false);
    ui.Tap(Screen({130, 0}));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
