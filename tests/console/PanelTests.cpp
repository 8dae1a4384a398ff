// The live debug panel and its rows over the running game: the groups and their order, rows that
// follow live members and write edits back (the player walks faster), each widget's reading and
// writing, folding, rebuilding and the rows that cannot be built.

#include <cmath>

#include "console/core/JoystickData.h"
#include "console/core/ZoomSliderData.h"
#include "console/creatives/CreativeCamera.h"
#include "console/layout/ButtonLongPress.h"
#include "console/layout/DebuggableActionGUI.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableFloatGUI.h"
#include "console/layout/DebuggableIntGUI.h"
#include "console/layout/DebuggableJoystickGUI.h"
#include "console/layout/DebuggableStringGUI.h"
#include "console/layout/DebuggableVector3GUI.h"
#include "console/layout/DebuggableZoomSliderGUI.h"
#include "console/layout/NumberText.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/PlayerController.h"
#include "game/victims/FieldOfView.h"
#include "tests/console/ConsoleFixture.h"

namespace console_test {
namespace {

using OrvoGames::OrvoConsole::DebugConsole;
using OrvoGames::OrvoConsole::PropertyMeta;
using OrvoGames::OrvoConsole::Core::JoystickData;
using OrvoGames::OrvoConsole::Core::ZoomSliderData;
using OrvoGames::OrvoConsole::Creatives::CreativeCamera;
using namespace OrvoGames::OrvoConsole::Layout;

// Opens the console and keeps a pointer to its panel. The helpers look up groups in the live
// hierarchy on each call, since a rebuild replaces the block objects and leaves older pointers
// outdated.
class Panel : public ConsoleFixture {
protected:
    void SetUp() override {
        ConsoleFixture::SetUp();
        Open();
        panel_ = engine::FindObjectOfType<DebugPanelWindow>(true);
        ASSERT_NE(panel_, nullptr);
    }
    // Returns the group blocks in the order in which they stand in the panel. Blocks already
    // marked for destruction are left out: after a rebuild they can still be children until the
    // frame ends, and counting them would mix the old set with the new.
    std::vector<DebuggableGroupGUI*> Blocks() {
        std::vector<DebuggableGroupGUI*> out;
        for (engine::Transform* child : panel_->contentRoot->transform()->children())
            if (!child->gameObject()->destroyRequested())
                out.push_back(child->gameObject()->GetComponent<DebuggableGroupGUI>());
        return out;
    }
    // Returns the first block with the given name, or null if there is none. Call it again after a
    // rebuild instead of keeping the result.
    DebuggableGroupGUI* Block(const std::string& name) {
        for (auto* b : Blocks())
            if (b->GroupName() == name) return b;
        return nullptr;
    }
    CreativeCamera& Camera() { return *engine::FindObjectOfType<CreativeCamera>(true); }

    DebugPanelWindow* panel_ = nullptr;
};

TEST_F(Panel, ListsTheConsoleGroupsInOrderThenTheGamesOwn) {
    std::vector<std::pair<std::string, size_t>> blocks;
    for (auto* b : Blocks()) blocks.emplace_back(b->GroupName(), b->Elements().size());
    // Asserted first because the next checks read elements by index.
    ASSERT_GE(blocks.size(), 5u);
    // These counts cover the console's own published members, so publishing or removing one in
    // these groups means updating the number here. Position is checked for the first three groups;
    // the game's groups just have to be present.
    EXPECT_EQ(blocks[0], (std::pair<std::string, size_t>{"CreativeCamera", 12}));
    EXPECT_EQ(blocks[1], (std::pair<std::string, size_t>{"General", 3}));
    EXPECT_EQ(blocks[2], (std::pair<std::string, size_t>{"CreativeObjectPicker", 5}));
    EXPECT_NE(Block("Player"), nullptr);
    ASSERT_NE(Block("Game"), nullptr);
    EXPECT_EQ(Block("Game")->Elements().size(), 3u);
    // Each with the widget of its type and a prettified label.
    EXPECT_NE(FindRow<DebuggableJoystickGUI>("CreativeCamera", "offset"), nullptr);
    EXPECT_NE(FindRow<DebuggableZoomSliderGUI>("CreativeCamera", "pitch"), nullptr);
    EXPECT_NE(FindRow<DebuggableVector3GUI>("CreativeCamera", "AbsolutePosition"), nullptr);
    EXPECT_NE(FindRow<DebuggableStringGUI>("CreativeObjectPicker", "PickedObjectName"), nullptr);
    EXPECT_NE(FindRow<DebuggableIntGUI>("Game", "LevelIndex"), nullptr);
    EXPECT_NE(FindRow<DebuggableFloatGUI>("Game", "TimeScale"), nullptr);
    // The label is the spaced form of the member's name, while the row is still looked up by the
    // raw name.
    EXPECT_EQ(FindRow("CreativeCamera", "FieldOfView")->label->text(), "Field Of View");
    EXPECT_EQ(FindRow("CreativeCamera", "IsActive")->label->text(), "Is Active");
}

TEST_F(Panel, EditingThePlayersSpeedInItsRowMakesThePlayerWalkFaster) {
    // Makes the player walk by dragging the joystick and returns the straight distance between
    // start and end. The finger moves right from x = 540 to 740 in ten steps of 20, stays down for
    // 30 frames and is lifted. Both runs use the same gesture, so the speed is what differs
    // between them.
    auto walk = [&] {
        // Fetched inside the lambda, so each walk uses the player that exists at that moment.
        PlayerController* player = PlayerController::Instance.get();
        const engine::Vector3 start = player->transform()->position();
        Down(540, 1500);
        for (int i = 1; i <= 10; ++i) Move(540 + 20 * i, 1500);
        engine_->RunFrames(30);
        Up(740, 1500);
        return (player->transform()->position() - start).magnitude();
    };
    auto* row = FindRow<DebuggableFloatGUI>("Player", "speed");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->inputField->text(), "4");
    // The console is closed and a frame passes before walking, so that the drag reaches the game's
    // joystick and not the panel.
    Console().SetIsOpen(false);
    engine_->Tick();
    const float before = walk();
    Open();
    // The row found before the console was closed is used again, so closing and reopening must not
    // rebuild the panel. The edit reaches the member at once, with no frame in between.
    row->inputField->SetText("8");
    EXPECT_EQ(PlayerController::Instance->speed, 8.0f);
    Console().SetIsOpen(false);
    engine_->Tick();
    const float after = walk();
    // Guards the ratio below: without real movement in the first walk, the division would say
    // nothing.
    EXPECT_GT(before, 0.5f);
    // Speed goes from 4 to 8, so the distance should double. Any ratio from 1.75 to 2.25 is
    // accepted.
    EXPECT_NEAR(after / before, 2.0f, 0.25f);
}

TEST_F(Panel, TheVictimsSightIsOneRowThatReachesEveryVictim) {
    const std::vector<FieldOfView*> views = engine::FindObjectsOfType<FieldOfView>();
    // With no victims in the scene the loop at the end would check nothing and still pass.
    ASSERT_FALSE(views.empty());
    auto* radius = FindRow<DebuggableFloatGUI>("Victims", "ViewRadius");
    auto* angle = FindRow<DebuggableFloatGUI>("Victims", "ViewAngle");
    ASSERT_NE(radius, nullptr);
    ASSERT_NE(angle, nullptr);
    radius->inputField->SetText("3.5");
    angle->inputField->SetText("40");
    // Each victim has its own copy of the two members, so a single edit must be written to all of
    // them. Exact comparison works because 3.5 and 40 have exact float values.
    for (const FieldOfView* view : views) {
        EXPECT_EQ(view->viewRadius, 3.5f);
        EXPECT_EQ(view->viewAngle, 40.0f);
    }
}

TEST_F(Panel, RowsFollowMembersChangedByCodeWithinAFrame) {
    Camera().FollowMainCamera = true;
    Camera().SetFieldOfView(33.5f);
    // Rows pick up changes made by code when a frame runs, so one tick is needed before reading
    // them.
    engine_->Tick();
    EXPECT_TRUE(FindRow<DebuggableBoolGUI>("CreativeCamera", "FollowMainCamera")->toggle->isOn());
    EXPECT_EQ(FindRow<DebuggableFloatGUI>("CreativeCamera", "FieldOfView")->inputField->text(),
              "33.5");
    // In this direction no frame is needed: switching the toggle writes the member immediately.
    FindRow<DebuggableBoolGUI>("CreativeCamera", "FollowMainCamera")->toggle->SetIsOn(false);
    EXPECT_FALSE(Camera().FollowMainCamera);
}

TEST_F(Panel, NumberRowsKeepTheMemberOnTextThatIsNotANumber) {
    auto* level = FindRow<DebuggableIntGUI>("Game", "LevelIndex");
    ASSERT_NE(level, nullptr);
    const int start = DebugConsole::Get<int>("Game", "LevelIndex", nullptr);
    struct Case {
        const char* typed;
        int expected;
    };
    // The integer field never takes the letter of "12a"; a lone minus sign does not parse.
    (void)start;
    // The cases run in order on the same field and depend on each other: the lone minus expects -7
    // because that is what the case before it stored.
    for (const Case& c : {Case{"12a", 12}, Case{"-7", -7}, Case{"-", -7}, Case{"3", 3}}) {
        level->inputField->SetText(c.typed);
        EXPECT_EQ(DebugConsole::Get<int>("Game", "LevelIndex", nullptr), c.expected) << c.typed;
    }
    auto* position = FindRow<DebuggableVector3GUI>("CreativeCamera", "AbsolutePosition");
    Camera().SetAbsolutePosition({1, 2, 3});
    // Brings the new position into the three fields before two of them are edited.
    engine_->Tick();
    // Each axis has its own field. The letter leaves y at 2 while the valid 5 replaces z, so (1,
    // 2, 3) becomes (1, 2, 5): one unreadable field does not block the others.
    position->inputFieldY->SetText("x");
    position->inputFieldZ->SetText("5");
    EXPECT_EQ(Camera().AbsolutePosition(), engine::Vector3(1, 2, 5));
}

TEST_F(Panel, ScrubbingStepsAreTruncatedForWholeNumbersAndAddUpForDecimals) {
    auto* level = FindRow<DebuggableIntGUI>("Game", "LevelIndex");
    auto* scale = FindRow<DebuggableFloatGUI>("Game", "TimeScale");
    level->inputField->SetText("2");
    // The whole-number row truncates each step separately: 0.4 becomes 0 four times, so the level
    // stays at 2 although the steps add up to 1.6. The decimal row adds its steps, 1 - 4 * 0.125 =
    // 0.5.
    for (int i = 0; i < 4; ++i) {
        level->OnDragged(0.4f);
        scale->OnDragged(-0.125f);
    }
    EXPECT_EQ(DebugConsole::Get<int>("Game", "LevelIndex", nullptr), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // Truncation goes towards zero: -1.9 counts as -1, so 2 becomes 1. Rounding down would have
    // given 0.
    level->Increment(-1.9f);
    EXPECT_EQ(DebugConsole::Get<int>("Game", "LevelIndex", nullptr), 1);
}

TEST_F(Panel, TheZoomSliderSpringsBackWhenLetGo) {
    auto* pitch = FindRow<DebuggableZoomSliderGUI>("CreativeCamera", "pitch");
    engine::RectTransform* track = engine::RectTransform::Of(pitch->slider->gameObject());
    engine::Vector3 corners[4];
    track->GetWorldCorners(corners);
    // Corners 0 and 1 are the lower and upper ends of the left edge, so their mean is the middle
    // of the track. World y grows upwards and touch y downwards, hence the subtraction.
    const float y = float(kHeight) - (corners[0].y + corners[1].y) / 2;
    // Ten units inside the right edge, so that the press still lands on the track but close to its
    // maximum.
    const float right = corners[2].x - 10;
    Down(right, y);
    EXPECT_GT(Camera().pitch.value, 0.5f);
    Up(right, y);
    // The member and the slider must both return to exactly zero; a small remainder in the member
    // would keep the camera turning after the finger is lifted.
    EXPECT_EQ(Camera().pitch.value, 0);
    EXPECT_EQ(pitch->slider->value(), 0);
}

TEST_F(Panel, TheJoystickPadClampsAtItsRimAndCentresOnRelease) {
    auto* pad = FindRow<DebuggableJoystickGUI>("CreativeCamera", "offset");
    engine::Vector3 corners[4];
    pad->Background->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre of the pad. The y value
    // is flipped for touch coordinates as in the slider test.
    const float cx = (corners[0].x + corners[2].x) / 2;
    const float cy = float(kHeight) - (corners[0].y + corners[2].y) / 2;
    Down(cx, cy);
    // A small tolerance absorbs the rounding from converting the centre to touch coordinates and
    // back.
    EXPECT_NEAR(Camera().offset.value.magnitude(), 0, 1e-4f);
    Move(cx + 400, cy);  // far beyond the rim, to the right
    // The reading is relative to the pad's size and limited to length 1, so 400 units to the right
    // gives (1, 0) and not a larger value.
    EXPECT_NEAR(Camera().offset.value.x, 1, 1e-4f);
    EXPECT_NEAR(Camera().offset.value.y, 0, 1e-4f);
    EXPECT_GT(pad->Knob->anchoredPosition().x, 0);
    Up(cx + 400, cy);
    // Releasing resets both the published value and the knob, even though the finger is lifted far
    // outside the pad.
    EXPECT_EQ(Camera().offset.value, engine::Vector2(0, 0));
    EXPECT_EQ(pad->Knob->anchoredPosition(), engine::Vector2(0, 0));
    // A value written by code shows in the row but leaves the knob alone.
    Camera().offset.value = {0.5f, 0};
    engine_->Tick();
    EXPECT_EQ(pad->PointPosition.value, engine::Vector2(0.5f, 0));
    EXPECT_EQ(pad->Knob->anchoredPosition(), engine::Vector2(0, 0));
    // No finger is on the pad to reset the value by releasing it, so the test puts it back to rest
    // itself.
    Camera().offset.value = {0, 0};
}

TEST_F(Panel, HoldingAStepperRepeatsWithAGrowingStep) {
    auto* level = FindRow<DebuggableIntGUI>("Game", "LevelIndex");
    level->inputField->SetText("0");
    ButtonLongPress* plus = nullptr;
    // The row's steppers share one component type and differ in the sign of their sensitivity; the
    // positive one counts up.
    for (auto* press : level->gameObject()->GetComponentsInChildren<ButtonLongPress>())
        if (press->sensitivity > 0) plus = press;
    ASSERT_NE(plus, nullptr);
    engine::PointerEventData e;
    // The handler is called directly with default event data, so the test does not depend on where
    // the button lies on the screen.
    plus->OnPointerDown(e);
    engine_->RunFrames(30);  // within the long-press time: nothing
    EXPECT_EQ(DebugConsole::Get<int>("Game", "LevelIndex", nullptr), 0);
    // By the end of these frames the press has lasted 90 frames in all, long enough for the
    // repeats to begin.
    engine_->RunFrames(60);
    plus->OnPointerUp(e);
    const int reached = DebugConsole::Get<int>("Game", "LevelIndex", nullptr);
    // The exact total depends on frame timing, so the check just asks for clearly more than a
    // single step.
    EXPECT_GT(reached, 5);
    // The value must stay where it was at release; repeats that went on after the finger was
    // lifted would show here.
    engine_->RunFrames(10);
    EXPECT_EQ(DebugConsole::Get<int>("Game", "LevelIndex", nullptr), reached);
}

TEST_F(Panel, AnActionRowOfAStaticMethodNeedsNoTarget) {
    // Time scale is global and the checks below expect it to return to 1, so the test sets its own
    // starting point.
    engine::Time::SetTimeScale(1);
    auto* stop = FindRow<DebuggableBoolGUI>("General", "TimeStop");
    stop->toggle->SetIsOn(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    stop->toggle->SetIsOn(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    auto* reload = FindRow<DebuggableActionGUI>("General", "ReloadFirstScene");
    ASSERT_NE(reload, nullptr);
    // A static method has no instance to act on, so the row offers no selected object and the
    // click must work without one.
    EXPECT_EQ(reload->SelectedObject(), nullptr);
    // Kept as an address for the comparison at the end; the reload replaces the player, so it must
    // not be dereferenced later.
    engine::GameObject* player = PlayerController::Instance->gameObject();
    reload->Click();
    engine_->RunFrames(2);
    EXPECT_NE(PlayerController::Instance->gameObject(), player);  // a new scene 0
}

TEST_F(Panel, FoldingAGroupHidesItsRows) {
    DebuggableGroupGUI* general = Block("General");
    // Folding switches the rows off but keeps them in the group's list, which is why the same
    // elements can be checked again after unfolding.
    general->toggle->SetIsOn(false);
    // Looks at the row's own active flag, which does not depend on whether its parents are active.
    for (const auto& row : general->Elements()) EXPECT_FALSE(row->gameObject()->activeSelf());
    general->toggle->SetIsOn(true);
    for (const auto& row : general->Elements()) EXPECT_TRUE(row->gameObject()->activeSelf());
}

TEST_F(Panel, ALaterRegistrationRebuildsEveryBlockAndSkipsUnsupportedTypesWithOneWarning) {
    std::vector<std::string> warnings;
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
    });
    const size_t before = Blocks().size();
    // Remembered so that the test can see the old block being discarded, although its own group
    // did not change.
    DebuggableGroupGUI* oldCamera = Block("CreativeCamera");
    // Static because the registry can keep the getter after this function returns. The lambda
    // needs no capture and never refers to a dead local.
    static double tuned = 1;
    PropertyMeta unsupported;
    unsupported.propertyName = "ratio";
    unsupported.propertyType = &engine::TypeOf<double>();
    unsupported.isStatic = true;
    unsupported.Get = [](engine::Object*) { return std::any(tuned); };
    DebugConsole::RegisterDebugProperty("", unsupported);
    engine::Log::RemoveListener(listener);
    // Checked before a frame runs, while the old object still exists and is merely marked for
    // destruction.
    EXPECT_TRUE(oldCamera->gameObject()->destroyRequested());
    const auto blocks = Blocks();
    // One registration adds exactly one group, and the blocks waiting for destruction are not
    // counted.
    ASSERT_EQ(blocks.size(), before + 1);
    EXPECT_EQ(blocks.back()->GroupName(), "");
    // The member is skipped but its group is still built, which leaves a block without rows.
    EXPECT_EQ(blocks.back()->Elements().size(), 0u);
    EXPECT_FALSE(blocks.back()->toggle->gameObject()->activeSelf());
    // The rebuild goes through all groups, yet the unsupported member is reported once.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Unsupported debug item type double for field \"ratio\". Skipping.");
    // After the frame the old blocks have been dealt with, and the number of live ones must not
    // have changed.
    engine_->Tick();
    EXPECT_EQ(Blocks().size(), before + 1);
}

TEST_F(Panel, AnEmptyRegistryGivesAnEmptyPanelWithoutWarnings) {
    int warnings = 0;
    // Counts whatever is not plain information, so errors would fail the test as well as warnings.
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Info) ++warnings;
    });
    DebugConsole::ResetForTesting();
    // Refreshed by hand, so the test does not rely on the reset notifying the panel.
    panel_->RefreshUI();
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(warnings, 0);
}

TEST_F(Panel, TwoTemplatesForOneTypeStopThePanelsCreation) {
    auto* row = engine_->assets()
                    .Load<engine::Prefab>("console/widgets/BoolRow.prefab.json")
                    ->root()
                    ->GetComponent<DebuggableBoolGUI>();
    engine::GameObject* go = engine::DefaultControls::CreateUiObject("Duplicate", nullptr);
    // Inactive while it is being put together, so that the component does not start before its
    // fields are filled in. Activating it further down is what starts the creation.
    go->SetActive(false);
    auto* broken = go->AddComponent<DebugPanelWindow>();
    // The same template is listed twice, which makes two candidates for one value type; creation
    // has to stop with an error instead of picking one.
    broken->debuggableItemBaseGUI = {row, row};
    broken->contentRoot = engine::RectTransform::Of(go);
    broken->debuggableGroupGUI = panel_->debuggableGroupGUI;
    int errors = 0;
    const int listener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) ++errors;
    });
    go->SetActive(true);
    // This frame runs while the listener is still attached, so an error raised during start-up or
    // in the first frame is counted.
    engine_->Tick();
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(errors, 1);
    // Not subscribed: a later registration builds nothing in it.
    int v = 0;
    PropertyMeta meta;
    meta.propertyName = "late";
    meta.propertyType = &engine::TypeOf<bool>();
    meta.isStatic = true;
    meta.Get = [&v](engine::Object*) { return std::any(v != 0); };
    const int built = go->transform()->childCount();  // its own first frame still built rows
    DebugConsole::RegisterDebugProperty("Late", meta);
    // An unchanged count alone could hide a rebuild that replaced children one for one, so the
    // loop below also checks that none of them is marked for destruction.
    EXPECT_EQ(go->transform()->childCount(), built);
    for (engine::Transform* child : go->transform()->children())
        EXPECT_FALSE(child->gameObject()->destroyRequested());
}

TEST(NumberText, ReadsOnlyWholeNumbers) {
    EXPECT_EQ(NumberText::ParseInt("12a"), std::nullopt);
    EXPECT_EQ(NumberText::ParseInt("-7"), -7);
    EXPECT_EQ(NumberText::ParseInt(""), std::nullopt);
    EXPECT_EQ(NumberText::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(NumberText::ParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(NumberText::Format(0.1f), "0.1");
}

// A space goes in where a capital follows a lower-case letter, as in "Picked Object Name". Runs of
// capitals stay together, so "GPUName" is unchanged, and so are underscores, digits and a
// lower-case first letter.
TEST(RowLabels, NicifyVariableNameSpacesWordsOnly) {
    const std::pair<const char*, const char*> cases[] = {{"FollowMainCamera", "Follow Main Camera"},
                                                         {"offset", "offset"},
                                                         {"PickedObjectName", "Picked Object Name"},
                                                         {"IsActive", "Is Active"},
                                                         {"GPUName", "GPUName"},
                                                         {"m_value2", "m_value2"},
                                                         {"", ""}};
    for (const auto& [name, label] : cases)
        EXPECT_EQ(DebuggableItemBaseGUI::NicifyVariableName(name), label) << name;
}

}  // namespace
}  // namespace console_test
