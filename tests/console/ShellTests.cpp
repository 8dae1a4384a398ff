// The console shell over the running game: start-up, opening and closing, the module menu, pinning,
// the menu slide, the hidden activator and scene reloads.

#include "console/Activator.h"
#include "console/DeviceFacts.h"
#include "console/LogsModule.h"
#include "console/ModuleLink.h"
#include "console/PerformanceModule.h"
#include "console/SafeAreaFitter.h"
#include "console/SystemInfo.h"
#include "console/SystemInfoModule.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/console/ConsoleFixture.h"
#include "tests/support/TempFolder.h"

namespace console_test {
namespace {

using OrvoGames::OrvoConsole::Activator;
using OrvoGames::OrvoConsole::LiveDebugModule;
using OrvoGames::OrvoConsole::OrvoConsoleModule;

// Drives the console through a running engine and checks what is shown, selected and pinned after
// each action. Many tests open the console, change a toggle or the menu, and run frames so that
// the result can settle before it is read. Module indexes follow the menu order: 0 is Live Debug,
// 1 Performance, 2 the system page and 3 Logs. The device identifier tests at the end need no
// engine, only temporary folders.
class Shell : public ConsoleFixture {
protected:
    OrvoConsoleModule& Module(int i) { return *Console().modules[size_t(i)]; }
    // Goes through the menu link's toggle, so the link's own wiring is tested too, then runs one
    // frame before the caller looks at visibility or the header.
    void Select(int i) {
        Console().moduleLinks()[size_t(i)].first->toggle->SetIsOn(true);
        engine_->Tick();
    }
    // The left edge of the panel shows how far the menu has slid: 0 with the menu shut, 400 with
    // it fully out.
    float PanelOffset() { return Console().consoleRoot->offsetMin().x; }
};

TEST_F(Shell, StartsClosedOncePerProcessWithTheFirstModuleSelected) {
    OrvoConsole& console = Console();
    EXPECT_TRUE(console.gameObject()->scene() == &engine_->scenes().persistentScene());
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(console.consoleRoot->gameObject()->activeSelf());
    EXPECT_EQ(console.versionFooter->text(), "v0.1.1");
    ASSERT_EQ(console.moduleLinks().size(), 4u);
    EXPECT_EQ(console.moduleLinks()[3].first->title->text(), "Logs");
    // Selection does not depend on visibility: the first module is already current and named in
    // the header while the console is closed and all four modules are hidden.
    EXPECT_EQ(console.CurrentModule(), &Module(0));
    EXPECT_EQ(console.moduleHeader->text(), "Live Debug");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Module(i).IsVisible()) << i;
}

TEST_F(Shell, OpenShowsOnlyTheSelectedModuleAndClosingKeepsOnlyPinnedOnes) {
    Open();
    EXPECT_TRUE(Module(0).IsVisible());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(Module(i).IsVisible()) << i;
    Select(1);
    EXPECT_FALSE(Module(0).IsVisible());
    EXPECT_TRUE(Module(1).IsVisible());
    EXPECT_EQ(Console().moduleHeader->text(), "Performance");
    // The pin toggle acts on the current module, so module 1 has to be selected first.
    Console().modulePinToggle->SetIsOn(true);
    EXPECT_TRUE(Module(1).KeepInGame());
    Console().SetIsOpen(false);
    engine_->Tick();
    EXPECT_TRUE(Module(1).IsVisible());
    EXPECT_FALSE(Module(0).IsVisible());
    // Pinned: the overlay sits in its in-game place, first under it.
    auto& perf = static_cast<OrvoGames::OrvoConsole::PerformanceModule&>(Module(1));
    EXPECT_EQ(perf.performanceManager->transform()->parent(), perf.inGameRoot->transform());
    // This also depends on the parents: it would be false if the overlay still sat under the
    // inactive console panel.
    EXPECT_TRUE(perf.performanceManager->gameObject()->activeInHierarchy());
}

TEST_F(Shell, TheSystemPageCanNeverBePinned) {
    Open();
    Select(2);
    EXPECT_FALSE(Console().modulePinToggle->gameObject()->activeSelf());
    Select(3);
    // Selecting a pinnable module brings the toggle back, so hiding it for the system page does
    // not stick.
    EXPECT_TRUE(Console().modulePinToggle->gameObject()->activeSelf());
    EXPECT_FALSE(Module(2).CanBeLocked());
}

TEST_F(Shell, APinnedLogPageShowsItsPopupInGameAndItsWindowInTheConsole) {
    Open();
    Select(3);
    auto& logs = static_cast<OrvoGames::OrvoConsole::LogsModule&>(Module(3));
    EXPECT_TRUE(logs.logViewer->isWindowShown());
    Console().modulePinToggle->SetIsOn(true);
    Console().SetIsOpen(false);
    engine_->Tick();
    // One viewer serves both places: the window belongs to the open console, the popup to the
    // game.
    EXPECT_FALSE(logs.logViewer->isWindowShown());
    EXPECT_TRUE(logs.logViewer->popupEnabled());
    EXPECT_EQ(logs.logViewer->transform()->parent(), logs.inGameRoot->transform());
    EXPECT_FLOAT_EQ(logs.logViewer->window()->anchorMin().y, 0.8f);
}

TEST_F(Shell, TheMenuSlidesOverATenthOfASecondAndReversesFromWhereItIs) {
    Open();
    Console().ToggleMenu();
    engine_->RunFrames(3);  // 3 of 6 frames at 1/60 s
    // Three frames are 0.05 s, half of the slide, so an even slide would be near 200 of 400. The
    // test only needs a point well inside the movement.
    const float mid = PanelOffset();
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 300);
    Console().ToggleMenu();
    engine_->Tick();
    // A return that started again from 400 would still be beyond the midpoint after one frame. A
    // smaller offset shows that it started from where the panel was.
    EXPECT_LT(PanelOffset(), mid);
    // Ten frames outlast the six of a full slide, so the panel has come to rest.
    engine_->RunFrames(10);
    EXPECT_FLOAT_EQ(PanelOffset(), 0);
    Console().ToggleMenu();
    engine_->RunFrames(10);
    EXPECT_FLOAT_EQ(PanelOffset(), 400);
    // Left and right offsets both at 400 mean the panel has moved sideways and kept its width.
    EXPECT_FLOAT_EQ(Console().consoleRoot->offsetMax().x, 400);
}

TEST_F(Shell, AFrozenGameHoldsTheSlide) {
    Open();
    OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs::SetTimeStop(true);
    engine_->Tick();  // the frame's step was taken before the stop
    Console().ToggleMenu();
    engine_->RunFrames(20);
    EXPECT_FLOAT_EQ(PanelOffset(), 0);
    OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs::SetTimeStop(false);
    // The menu is not toggled again here: the slide requested during the stop was held, not
    // dropped, and now runs to its end.
    engine_->RunFrames(10);
    EXPECT_FLOAT_EQ(PanelOffset(), 400);
}

TEST_F(Shell, ThreeTapsWithinASecondOfGameTimeActivate) {
    auto* activator = engine::FindObjectOfType<Activator>(true);
    ASSERT_NE(activator, nullptr);
    int raised = 0;
    activator->OnActivated.AddListener([&](std::span<const std::any>) { ++raised; });
    struct Case {
        const char* what;
        std::vector<int> gaps;  // frames before each tap
        bool frozen;            // game time stops before the first tap
        // A running total, because the counter and the activator's remembered taps carry over from
        // case to case. The order of the cases therefore matters.
        int expected;
    };
    // At 60 frames a second, a gap of 70 frames (1.17 s) lets earlier taps expire. The single tap
    // of the third case still finds recent ones, so it activates again and the total becomes 2.
    // Gaps of 35 and 35 put the first and third taps 70 frames apart, which adds nothing. In the
    // frozen case game time stands still, so taps 100 frames apart still count together.
    const Case cases[] = {
        {"two quick taps", {0, 10}, false, 0},
        {"three quick taps", {70, 10, 10}, false, 1},
        {"a fourth within the second", {0}, false, 2},
        {"three spread over more than a second", {70, 35, 35}, false, 2},
        {"three far apart in a frozen game", {100, 100, 100}, true, 3},
    };
    for (const Case& c : cases) {
        for (int gap : c.gaps) {
            engine_->RunFrames(gap);
            // Frozen after the earlier taps have aged out.
            if (c.frozen)
                OrvoGames::OrvoConsole::Creatives::CreativeDefaultDebugs::SetTimeStop(true);
            activator->Click();
        }
        EXPECT_EQ(raised, c.expected) << c.what;
    }
}

TEST_F(Shell, TheHiddenButtonOpensAndClosesTheConsole) {
    for (int i = 0; i < 3; ++i) Tap(540, 40);
    EXPECT_TRUE(Console().IsOpen());
    // Lets the opening taps expire. Otherwise the first closing tap would activate at once, like
    // the fourth tap in the case table above.
    engine_->RunFrames(70);
    for (int i = 0; i < 3; ++i) Tap(540, 40);
    EXPECT_FALSE(Console().IsOpen());
}

TEST_F(Shell, TheConsoleAndItsPinsSurviveASceneReload) {
    Open();
    Select(1);
    Console().modulePinToggle->SetIsOn(true);
    OrvoConsole* before = &Console();
    engine::SceneManager::LoadScene(0);
    engine_->RunFrames(3);
    EXPECT_EQ(&Console(), before);
    EXPECT_TRUE(Console().IsOpen());
    EXPECT_TRUE(Module(1).KeepInGame());
    // Guards against a second console brought in by the reloaded scene, which the pointer
    // comparison alone might miss.
    EXPECT_EQ(engine::FindObjectsOfType<OrvoConsole>(true).size(), 1u);
}

TEST_F(Shell, ThePanelKeepsOutOfTheUnsafeMargins) {
    Open();
    engine::RectTransform& panel = *Console().consoleRoot;
    EXPECT_EQ(panel.offsetMin().y, 0);  // the whole screen is safe
    // A notch: 120 pixels off the top, 60 off the bottom.
    engine::Screen::SetSafeArea(engine::Rect(0, 60, kWidth, kHeight - 180));
    Console().ToggleMenu();
    engine_->RunFrames(10);
    panel.GetComponent<OrvoGames::OrvoConsole::SafeAreaFitter>()->Refresh();
    const float scale = Console().GetComponent<engine::Canvas>()->scaleFactor();
    // Safe area pixels become canvas units when divided by the scale: at a scale of 0.5, 60 pixels
    // would be 120 units. The top offset is negative because it points inwards from the upper
    // edge.
    EXPECT_NEAR(panel.offsetMin().y, 60 / scale, 0.01f);
    EXPECT_NEAR(panel.offsetMax().y, -120 / scale, 0.01f);
    EXPECT_EQ(panel.offsetMin().x, 400);  // the menu slide's offsets are left alone
    // The safe area is set through a static call, so it is put back for tests that run later in
    // the same process.
    engine::Screen::SetSafeArea(engine::Rect(0, 0, kWidth, kHeight));
}

TEST_F(Shell, TheSystemPageWritesThirteenLinesOnce) {
    auto* info = engine::FindObjectOfType<OrvoGames::OrvoConsole::SystemInfo>(true);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> lines;
    for (engine::Transform* child : info->contentRoot->transform()->children())
        lines.push_back(child->gameObject()->GetComponent<engine::Text>()->text());
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Device");
    EXPECT_EQ(lines[5], "Graphics");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[1].rfind("Model : ", 0), 0u);
    EXPECT_EQ(lines[4].size(), std::string("ID : ").size() + 32);  // a stable made-up identifier
    // Headless: no GL driver to ask, so the graphics name is only its label.
    EXPECT_EQ(lines[6], "Name : ");
    EXPECT_EQ(lines[11], "Multithreaded : False");
    EXPECT_EQ(lines[12], "Shader Level : 0");
}

}  // namespace
}  // namespace console_test

namespace console_test {
namespace {

TEST(DeviceIdentifier, IsMadeOnceAndKeptInTheDataFolder) {
    engine::test::TempFolder a, b;
    using OrvoGames::OrvoConsole::DeviceFacts;
    const std::string first = DeviceFacts::DeviceIdentifier(a.path());
    EXPECT_EQ(first.size(), 32u);
    // The stored identifier wins over the seed. That is why the seed comparison below needs two
    // folders that have not been used.
    EXPECT_EQ(DeviceFacts::DeviceIdentifier(a.path(), 7), first);  // kept, whatever the seed
    EXPECT_NE(DeviceFacts::DeviceIdentifier(b.path()), first);
    // A deterministic run makes the same one from the same seed; a damaged file is replaced.
    engine::test::TempFolder c, d;
    EXPECT_EQ(DeviceFacts::DeviceIdentifier(c.path(), 7),
              DeviceFacts::DeviceIdentifier(d.path(), 7));
    engine::test::WriteBytes(c.path() / "device-id", "not an id\n");
    EXPECT_EQ(DeviceFacts::DeviceIdentifier(c.path()).size(), 32u);
    // The file itself must change too. A valid return value alone would not show that the damaged
    // contents were replaced.
    EXPECT_NE(engine::test::ReadBytes(c.path() / "device-id"), "not an id\n");
}

}  // namespace
}  // namespace console_test
