// The overlay's manager: presets and their cycle, hot-key chords, showing and hiding, module
// placement, settings that put modules back to their stored states, and the read-outs.

#include "engine/ui/RectTransform.h"
#include "tests/console/performance/OverlayFixture.h"

namespace {

using engine::KeyCode;
using overlay_test::ModulePosition;
using overlay_test::ModulePreset;
using overlay_test::ModuleState;
using overlay_test::OverlayFixture;
using overlay_test::PerformanceManager;
using overlay_test::P::ModuleType;
using S = ModuleState;

class PerformanceManagerTest : public OverlayFixture {};

TEST_F(PerformanceManagerTest, StartsWithEachModuleInItsConfiguredState) {
    Instantiate();
    // FPS is left alone, so its FULL below comes from the prefab, while RAM and audio show that
    // settings written before the first frame are used.
    manager_->m_ramModuleState = S::TEXT;
    manager_->m_audioModuleState = S::OFF;
    Tick();
    EXPECT_TRUE(manager_->initialized());
    EXPECT_TRUE(manager_->active());
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::TEXT, S::OFF}));
    // The preset value starts at the last entry of the cycle and does not describe the module
    // states, which come from the settings. The first ToggleModes therefore wraps round to
    // FPS_BASIC.
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC_ADVANCED_FULL);
}

TEST_F(PerformanceManagerTest, PresetsSetTheModuleStatesOfTheirTable) {
    Started();
    struct Case {
        ModulePreset preset;
        std::vector<S> states;
    };
    // States are listed as FPS, RAM, audio. The cases run on one overlay without a reset, so each
    // preset must also switch off what the one before it had switched on; the last row takes RAM
    // and audio from FULL to OFF.
    const Case cases[] = {
        {ModulePreset::FPS_BASIC, {S::BASIC, S::OFF, S::OFF}},
        {ModulePreset::FPS_TEXT, {S::TEXT, S::OFF, S::OFF}},
        {ModulePreset::FPS_FULL, {S::FULL, S::OFF, S::OFF}},
        {ModulePreset::FPS_TEXT_RAM_TEXT, {S::TEXT, S::TEXT, S::OFF}},
        {ModulePreset::FPS_FULL_RAM_TEXT, {S::FULL, S::TEXT, S::OFF}},
        {ModulePreset::FPS_FULL_RAM_FULL, {S::FULL, S::FULL, S::OFF}},
        {ModulePreset::FPS_TEXT_RAM_TEXT_AUDIO_TEXT, {S::TEXT, S::TEXT, S::TEXT}},
        {ModulePreset::FPS_FULL_RAM_TEXT_AUDIO_TEXT, {S::FULL, S::TEXT, S::TEXT}},
        {ModulePreset::FPS_FULL_RAM_FULL_AUDIO_TEXT, {S::FULL, S::FULL, S::TEXT}},
        {ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL, {S::FULL, S::FULL, S::FULL}},
        {ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL, {S::FULL, S::FULL, S::FULL}},
        {ModulePreset::FPS_BASIC_ADVANCED_FULL, {S::BASIC, S::OFF, S::OFF}},
    };
    for (const Case& c : cases) {
        manager_->SetPreset(c.preset);
        EXPECT_EQ(States(), c.states) << int(c.preset);
    }
    EXPECT_EQ(manager_->FpsModuleState(), S::FULL) << "presets leave the stored settings";
    EXPECT_TRUE(manager_->active());
}

TEST_F(PerformanceManagerTest, UnsupportedPresetWarnsAndTheCycleGoesOnFromIt) {
    Started();
    manager_->SetPreset(ModulePreset::FPS_FULL_RAM_FULL);
    // The cast makes a value that no enumerator has. The modules keep their states, yet the number
    // is stored as the current preset, as the next toggle shows by stepping from -3 to -2.
    manager_->SetPreset(ModulePreset(-3));
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::FULL, S::OFF}));
    ASSERT_FALSE(warnings_.empty());
    EXPECT_EQ(warnings_.back(),
              "[PlotraManager]::SetPreset - Tried to set a preset that is not supported.");
    manager_->ToggleModes();
    EXPECT_EQ(int(manager_->modulePresetState()), -2);
    // A stored value beyond the last preset wraps to the first one on the next toggle instead of
    // counting on to 41.
    manager_->SetPreset(ModulePreset(40));
    manager_->ToggleModes();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
}

TEST_F(PerformanceManagerTest, CtrlGCyclesFromBasicAndTwelvePressesComeBack) {
    Started();
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
    EXPECT_EQ(States(), (std::vector<S>{S::BASIC, S::OFF, S::OFF}));
    // With the press above this makes twelve, one for each preset, so the cycle ends where it
    // started. Left and right Ctrl alternate to show that either one counts.
    for (int i = 0; i < 11; ++i) Chord(i % 2 ? KeyCode::RightCtrl : KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC_ADVANCED_FULL);
}

TEST_F(PerformanceManagerTest, ChordsFireOnTheLetterOrTheModifierGoingDownLast) {
    Started();
    // Ctrl held first, then G.
    Down(KeyCode::RightCtrl);
    Tick();
    // Ctrl went down a frame earlier and is only held now, so it is G going down that completes
    // the chord.
    Down(KeyCode::G);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
    Up(KeyCode::G);
    Up(KeyCode::RightCtrl);
    Tick();
    // G held first, then Ctrl.
    Down(KeyCode::G);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC) << "G alone does nothing";
    // The reverse order: G is already held, and the modifier going down fires the chord, moving
    // one preset on from FPS_BASIC.
    Down(KeyCode::LeftCtrl);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_TEXT);
    // No event is queued for this frame, so both keys stay held. Without the check for a key going
    // down, the preset would advance on every frame of a long press.
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_TEXT) << "held is not pressed";
}

TEST_F(PerformanceManagerTest, ModifierFlagsChooseTheChord) {
    Instantiate();
    // With both mode modifiers off, the plain letter is the chord. The hide chord becomes Alt+P,
    // so the two flags and the key code are each seen to take effect.
    manager_->m_toggleModeCtrl = false;
    manager_->m_toggleActiveCtrl = false;
    manager_->m_toggleActiveAlt = true;
    manager_->m_toggleActiveKeyCode = KeyCode::P;
    Tick();
    Down(KeyCode::G);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC) << "G alone cycles";
    Chord(KeyCode::LeftCtrl, KeyCode::P);
    EXPECT_TRUE(manager_->active()) << "Ctrl+P is not Alt+P";
    // Right Alt is used here, as either side of a modifier is accepted.
    Chord(KeyCode::RightAlt, KeyCode::P);
    EXPECT_FALSE(manager_->active());
}

TEST_F(PerformanceManagerTest, CtrlAltChordsNeedBothModifiers) {
    Instantiate();
    // The Ctrl flag keeps its default, so setting this one asks for both modifiers together, not
    // for either of them.
    manager_->m_toggleModeAlt = true;
    Tick();
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC_ADVANCED_FULL);
    // The modifiers come from opposite sides of the keyboard and go down a frame before the
    // letter; neither the side nor the earlier frame matters.
    Down(KeyCode::RightCtrl);
    Down(KeyCode::LeftAlt);
    Tick();
    Down(KeyCode::G);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
}

TEST_F(PerformanceManagerTest, ModeAndActiveChordsInOneFrameCycleFirstThenHide) {
    Started();
    // All three events are queued before one Tick, so both chords complete in the same frame.
    Down(KeyCode::LeftCtrl);
    Down(KeyCode::G);
    Down(KeyCode::H);
    Tick();
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
    EXPECT_FALSE(manager_->active());
    // This depends on the order. Were hiding handled first, the preset that follows would show its
    // modules again, as presets do on a hidden overlay, and FPS would be BASIC here.
    EXPECT_EQ(States(), (std::vector<S>{S::OFF, S::OFF, S::OFF}));
    // Showing again restores what the preset had set, not the configured states.
    Up(KeyCode::G);
    Up(KeyCode::H);
    Tick();
    // Ctrl was never released after the first chord, so H going down is enough to complete Ctrl+H
    // again.
    Down(KeyCode::H);
    Tick();
    EXPECT_TRUE(manager_->active());
    EXPECT_EQ(States(), (std::vector<S>{S::BASIC, S::OFF, S::OFF}));
}

TEST_F(PerformanceManagerTest, HotKeysAreIgnoredUnfocusedOrDisabled) {
    Started();
    engine::InputEvent lost;
    lost.type = engine::InputEvent::Type::Focus;
    lost.focused = false;
    engine::Input::Enqueue(lost);
    // The focus event takes effect only when a frame processes it, so it gets a Tick of its own
    // before the chord is tried.
    Tick();
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC_ADVANCED_FULL);
    engine::InputEvent gained = lost;
    gained.focused = true;
    engine::Input::Enqueue(gained);
    Tick();
    // Focus is back by now, which leaves this flag as the only reason for the next chord to be
    // ignored.
    manager_->m_enableHotkeys = false;
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC_ADVANCED_FULL);
    // The same chord works again, which shows that the two refusals above came from focus and the
    // flag and that neither left the keys stuck.
    manager_->m_enableHotkeys = true;
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    EXPECT_EQ(manager_->modulePresetState(), ModulePreset::FPS_BASIC);
}

TEST_F(PerformanceManagerTest, RegainingFocusReappliesTheCurrentStatesSilently) {
    Started();
    manager_->SetPreset(ModulePreset::FPS_TEXT_RAM_TEXT);
    engine::GameObject* fpsValue = Find("FPS Module/FPS Value");
    // The module still believes it is in TEXT. Regaining focus has to apply that state again even
    // though it has not changed, or the label would stay hidden.
    fpsValue->SetActive(false);  // something hid a label behind the module's back
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Focus;
    e.focused = false;
    engine::Input::Enqueue(e);
    Tick();
    e.focused = true;
    engine::Input::Enqueue(e);
    Tick();
    EXPECT_EQ(States(), (std::vector<S>{S::TEXT, S::TEXT, S::OFF}));
    EXPECT_TRUE(fpsValue->activeSelf());
    // The preset moved the module from FULL to TEXT. A reapply that was not silent would record
    // TEXT as the previous state, and hiding and showing rely on the recorded one.
    EXPECT_EQ(fps_->previousModuleState(), S::FULL) << "silent: the previous state stays";
}

TEST_F(PerformanceManagerTest, StartingDisabledHidesEverythingUntilCtrlH) {
    Instantiate();
    manager_->m_enableOnStartup = false;
    manager_->m_ramModuleState = S::TEXT;
    Tick();
    EXPECT_FALSE(manager_->active());
    EXPECT_EQ(States(), (std::vector<S>{S::OFF, S::OFF, S::OFF}));
    // Nothing has been shown yet, so this first showing uses the configured states: FULL from the
    // prefab for FPS and audio, TEXT from the line above for RAM.
    Chord(KeyCode::LeftCtrl, KeyCode::H);
    EXPECT_TRUE(manager_->active());
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::TEXT, S::FULL}));
}

TEST_F(PerformanceManagerTest, ModulesFirstShownByAPresetKeepItThroughTheirFirstFrame) {
    Instantiate();
    manager_->m_enableOnStartup = false;
    Tick();  // the modules went off before their own first frame
    Chord(KeyCode::LeftCtrl, KeyCode::G);
    // The FPS module gets its own first frame only now that it is shown. That late start must not
    // put it back to its configured FULL, which is why several frames pass before the check.
    Tick(3);
    EXPECT_EQ(States(), (std::vector<S>{S::BASIC, S::OFF, S::OFF}));
    EXPECT_FALSE(Shown("FPS Module/MS Value"));
}

TEST_F(PerformanceManagerTest, APresetWhileHiddenShowsItsModulesAndCtrlHThenRestoresOff) {
    Started();
    // Disable turns every module off. The preset then moves them on from OFF, so OFF becomes the
    // state they came from.
    manager_->Disable();
    manager_->SetPreset(ModulePreset::FPS_FULL_RAM_FULL);
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::FULL, S::OFF}));
    // SetPreset changes the modules but not the active flag, so the overlay can be visible and
    // still count as hidden.
    EXPECT_FALSE(manager_->active());
    // Because the flag is false, this toggle enables and does not hide. Enabling restores each
    // module's previous state, which is OFF here, so the overlay is active with nothing showing.
    manager_->ToggleActive();
    EXPECT_TRUE(manager_->active());
    EXPECT_EQ(States(), (std::vector<S>{S::OFF, S::OFF, S::OFF}));
}

TEST_F(PerformanceManagerTest, SettingChangesPutModulesBackToTheirStoredStates) {
    Started();
    manager_->SetPreset(ModulePreset::FPS_BASIC);
    // A colour belongs to one module, so only FPS is set up again and returns from BASIC to its
    // stored FULL. RAM and audio keep the OFF that the preset gave them.
    manager_->SetGoodFPSColor(engine::Color(0, 1, 0, 1));
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::OFF, S::OFF})) << "only the FPS module";
    // The mode concerns all modules, so RAM and audio come back to FULL as well.
    manager_->SetPlotraMode(overlay_test::P::Mode::LIGHT);
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::FULL, S::FULL}));
    // This changes the live state only. The next setting that sets the RAM module up again would
    // return it to FULL.
    manager_->SetModuleMode(ModuleType::RAM, S::BACKGROUND);
    EXPECT_EQ(manager_->RamModuleState(), S::FULL) << "SetModuleMode keeps the setting";
    // ADVANCED has no module behind it here, so the call leaves the other three as they are.
    manager_->SetModuleMode(ModuleType::ADVANCED, S::OFF);
    EXPECT_EQ(States(), (std::vector<S>{S::FULL, S::BACKGROUND, S::FULL}));
}

TEST_F(PerformanceManagerTest, AllModulesShareOneCornerAndKeepTheirDistanceFromIt) {
    Started();
    // Returns the anchor, which names the corner, and the offset from it. Both are needed to tell
    // a mirrored module from one that has merely moved.
    auto at = [](engine::Component* c) {
        auto* r = c->gameObject()->GetComponent<engine::RectTransform>();
        return std::pair(r->anchorMin(), r->anchoredPosition());
    };
    const auto [fpsAnchor, fpsAt] = at(fps_);
    const auto [ramAnchor, ramAt] = at(ram_);
    EXPECT_EQ(fpsAnchor, engine::Vector2(1, 1));
    manager_->SetModulePosition(ModuleType::RAM, ModulePosition::BOTTOM_LEFT);
    EXPECT_EQ(manager_->GraphModulePosition(), ModulePosition::BOTTOM_LEFT);
    EXPECT_EQ(at(fps_).first, engine::Vector2(0, 0));
    // Going from the top right to the bottom left flips both signs, so the distance to the corner
    // stays the same: an offset of (-10, -20) would become (10, 20).
    EXPECT_EQ(at(fps_).second, engine::Vector2(-fpsAt.x, -fpsAt.y));
    EXPECT_EQ(at(ram_).second, engine::Vector2(-ramAt.x, -ramAt.y));
    EXPECT_EQ(at(audio_).first, engine::Vector2(0, 0));
    manager_->SetModulePosition(ModuleType::ADVANCED, ModulePosition::TOP_LEFT);
    EXPECT_EQ(at(ram_).first, engine::Vector2(0, 0)) << "ADVANCED moves nothing";
    manager_->SetGraphModulePosition(ModulePosition::TOP_LEFT);
    EXPECT_EQ(at(ram_).first, engine::Vector2(0, 1));
    // Compared with the starting corner only the side has changed, so x is mirrored and y is as it
    // was at first. Offsets must not drift after several moves.
    EXPECT_EQ(at(ram_).second, engine::Vector2(-ramAt.x, ramAt.y));
    manager_->SetGraphModulePosition(ModulePosition::FREE);
    EXPECT_EQ(at(ram_).first, engine::Vector2(0, 1)) << "FREE leaves the modules";
}

TEST_F(PerformanceManagerTest, ReadOutsAreTheMonitorsLows) {
    Started();
    auto* monitor =
        manager_->gameObject()->GetComponentInChildren<overlay_test::P::Performance_FpsMonitor>();
    // Three different figures show which monitor value each read-out passes on. They are read
    // before any Tick, as a frame would let the monitor measure again.
    monitor->SetOnePercentFPS(41);
    monitor->SetZero1PercentFps(17);
    monitor->SetCurrentFPS(60);
    EXPECT_FLOAT_EQ(manager_->MinFPS(), 41);
    EXPECT_FLOAT_EQ(manager_->MaxFPS(), 17);
    EXPECT_FLOAT_EQ(manager_->CurrentFPS(), 60);
    EXPECT_EQ(manager_->Spectrum().size(), 512u);
}

TEST_F(PerformanceManagerTest, ASecondOverlayDestroysItselfAndTheFirstOneStays) {
    Started();
    engine::Prefab* prefab = engine_->assets().Load<engine::Prefab>(overlay_test::kPrefab);
    engine::GameObject* second = engine::Instantiate(*prefab->root(), canvas_->transform());
    // The reference turns false once its object is destroyed, whereas the plain pointer would be
    // left dangling.
    engine::Ref<engine::GameObject> secondRef = second;
    Tick();
    EXPECT_FALSE(secondRef) << "the newcomer destroyed its whole object";
    EXPECT_EQ(PerformanceManager::Instance(), manager_);
    // With the first overlay gone and the second already destroyed, no instance is left, and
    // asking for one must give null and log a message.
    engine::DestroyImmediate(manager_->gameObject());
    std::string info;
    const int id = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Info) info = e.message;
    });
    EXPECT_EQ(PerformanceManager::Instance(), nullptr);
    // The listener writes to a local string by reference, so it has to go before the test returns.
    engine::Log::RemoveListener(id);
    const std::string name = "OrvoGames::OrvoConsole::Performance::PerformanceManager";
    // The text is compared exactly, including the two spaces before "trying".
    EXPECT_EQ(info, "[Singleton] An instance of " + name +
                        " is trying to be accessed, but it wasn't initialized first. Make sure to "
                        "add an instance of " +
                        name + " in the scene before  trying to access it.");
}

}  // namespace
