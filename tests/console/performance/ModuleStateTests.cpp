// The module managers' display states: which labels, panels and graphs each state shows, the
// FPS module's basic variant, backgrounds switched off, the previous state kept for Enable, and
// values outside the enumeration.

#include "console/performance/Performance_Graph.h"
#include "tests/console/performance/OverlayFixture.h"

namespace {

using overlay_test::ModuleState;
using overlay_test::OverlayFixture;
using S = ModuleState;

// Puts the FPS and RAM modules into each display state and compares which labels, graphs and
// panels are visible. Each look is a list of flags read from the scene by object path, so a test
// can compare a whole state at once. Started must run first; after that SetState applies
// immediately and no frame is needed before reading. The remaining tests cover the remembered
// previous state and the background settings made through the manager.
class ModuleStateTest : public OverlayFixture {
protected:
    /// What of the FPS module shows: [value, ms label, graph, panel full, panel text, panel basic].
    std::vector<bool> FpsLook() const {
        // The order is relied on by position: the background test reads entry 0 as the value label
        // and entries 3 to 5 as the panels.
        return {Shown("FPS Module/FPS Value"),       Shown("FPS Module/MS Value"),
                Shown("FPS Module/Graph"),           Shown("FPS Module/Background Full"),
                Shown("FPS Module/Background Text"), Shown("FPS Module/Background Basic")};
    }
    /// What of the RAM module shows: [allocated label, graph, panel full, panel text].
    std::vector<bool> RamLook() const {
        return {Shown("RAM Module/Allocated Value"), Shown("RAM Module/Graph"),
                Shown("RAM Module/Background Full"), Shown("RAM Module/Background Text")};
    }
};

TEST_F(ModuleStateTest, EachStateShowsItsPartsOfTheFpsModule) {
    Started();
    struct Case {
        S state;
        std::vector<bool> look;
        bool graphEnabled;
    };
    const Case cases[] = {
        {S::FULL, {true, true, true, true, false, false}, true},
        {S::TEXT, {true, true, false, false, true, false}, false},
        {S::BASIC, {true, false, false, false, false, true}, false},
        {S::BACKGROUND, {false, false, false, false, false, false}, false},
        {S::FULL, {true, true, true, true, false, false}, true},  // BASIC's hidden labels return
        {S::OFF, {false, false, false, false, false, false}, false},
    };
    auto* graph = fps_->gameObject()->GetComponent<overlay_test::P::Performance_Graph>();
    for (const Case& c : cases) {
        fps_->SetState(c.state, false);
        EXPECT_EQ(FpsLook(), c.look) << int(c.state);
        // When the module is off its whole object is inactive, so the graph would count as
        // inactive whatever its own enabled flag says.
        if (c.state != S::OFF) {
            EXPECT_EQ(graph->isActiveAndEnabled(), c.graphEnabled) << int(c.state);
        }
        EXPECT_EQ(fps_->gameObject()->activeSelf(), c.state != S::OFF);
    }
}

TEST_F(ModuleStateTest, BasicOnTheRamModuleLooksLikeText) {
    Started();
    ram_->SetState(S::TEXT, false);
    const std::vector<bool> text = RamLook();
    ram_->SetState(S::BASIC, false);
    EXPECT_EQ(RamLook(), text);
    // Equality alone would also hold if both states showed nothing, so the exact look is checked
    // too.
    EXPECT_EQ(text, (std::vector<bool>{true, false, false, true}));
}

TEST_F(ModuleStateTest, WithoutBackgroundNoPanelShowsInAnyState) {
    Started();
    manager_->SetBackground(false);
    for (S state : {S::FULL, S::TEXT, S::BASIC}) {
        fps_->SetState(state, false);
        const std::vector<bool> look = FpsLook();
        EXPECT_FALSE(look[3] || look[4] || look[5]) << int(state);
        // Shows that the module is still on; a hidden module would pass the panel check as well.
        EXPECT_TRUE(look[0]) << int(state);
    }
}

TEST_F(ModuleStateTest, SilentUpdatesKeepThePreviousStateAndUnknownStatesChangeNothing) {
    Started();
    fps_->SetState(S::TEXT, false);
    EXPECT_EQ(fps_->previousModuleState(), S::FULL);
    // The second argument makes the change silent: the current state becomes BASIC, but FULL stays
    // remembered as the previous one.
    fps_->SetState(S::BASIC, true);
    EXPECT_EQ(fps_->previousModuleState(), S::FULL);
    EXPECT_EQ(fps_->currentModuleState(), S::BASIC);
    const std::vector<bool> look = FpsLook();
    fps_->SetState(S(9), false);
    // The unknown number is stored and BASIC moves into the previous state, but nothing on screen
    // changes. Restoring therefore leads back to BASIC.
    EXPECT_EQ(int(fps_->currentModuleState()), 9);
    EXPECT_EQ(fps_->previousModuleState(), S::BASIC);
    EXPECT_EQ(FpsLook(), look);
    fps_->RestorePreviousState();
    EXPECT_EQ(fps_->currentModuleState(), S::BASIC);
}

TEST_F(ModuleStateTest, BackgroundPanelsTakeTheBackgroundColour) {
    Started();
    const engine::Color grey(0.2f, 0.2f, 0.2f, 0.7f);
    manager_->SetBackgroundColor(grey);
    // The basic panel is not shown in FULL, the state the FPS module starts in, so the colour must
    // reach hidden panels too.
    for (const char* panel : {"FPS Module/Background Basic", "RAM Module/Background Full",
                              "Audio Module/Background Text"})
        EXPECT_EQ(Find(panel)->GetComponent<engine::Image>()->color(), grey) << panel;
}

}  // namespace
