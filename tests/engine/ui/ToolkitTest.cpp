// The toolkit's own rules: rectangle placement, layouts, batching and clipping, scroll views
// cancelling the press they turn into a drag, and the two widgets (colour picker, log viewer).

#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/render/NullDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LogViewer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Color;
using engine::DefaultControls;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

TEST(CanvasScaler, TheKeptScaleFollowsEachOfItsInputs) {
    ui_test::UiEngine ui;
    auto* scaler = ui.canvas()->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // Brings the canvas's kept scale up to date; the loop calls it after each change for the same
    // reason.
    scaler->Handle();
    EXPECT_FLOAT_EQ(ui.canvas()->scaleFactor(), 1.0f);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on one another, so their order matters. At first the width decides: 540 /
    // 1080 = 0.5. Matching the height gives 1920 / 1920 = 1, then 960 / 1920 = 0.5. Shrink takes
    // the larger of 1 and 0.5, and the smaller reference makes that the larger of 4 and 2. The
    // constant mode ignores the screen and uses scaleFactor, first 1 and then 1.5.
    const Case cases[] = {
        // Each changes the scale: 0.5, 1, 0.5, 1, 4, 1, 1.5.
        {"the screen", [] { engine::Screen::SetSize(540, 1920); }},
        {"the match", [&] { scaler->matchWidthOrHeight = 1; }},
        {"the screen's height", [] { engine::Screen::SetSize(1080, 960); }},
        {"the match mode", [&] { scaler->screenMatchMode = engine::ScreenMatchMode::Shrink; }},
        {"the reference",
         [&] {
             scaler->referenceResolution = {270, 480};
         }},
        {"the scale mode", [&] { scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize; }},
        {"the constant scale", [&] { scaler->scaleFactor = 1.5f; }},
    };
    for (const Case& c : cases) {
        // Read before the change, so that the last check of the loop can tell a real change from
        // none.
        const float before = ui.canvas()->scaleFactor();
        c.change();
        scaler->Handle();
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        // ScaleFor works the scale out from the present inputs, so a kept value that missed one of
        // them would differ from it here.
        EXPECT_EQ(ui.canvas()->scaleFactor(), scaler->ScaleFor(w, h)) << c.what;
        // Guards the test itself: if a case left the scale as it was, a stale kept value would
        // pass the check above.
        EXPECT_NE(scaler->ScaleFor(w, h), before) << c.what << " (a case that changes nothing)";
    }
    // The canvas finds its scaler again when the object's components change.
    EXPECT_EQ(ui.canvas()->scaler(), scaler);
    // The lambdas in cases refer to this scaler, so none of them may run after this point.
    engine::DestroyImmediate(scaler);
    EXPECT_EQ(ui.canvas()->scaler(), nullptr);
    auto* another = ui.canvas()->gameObject()->AddComponent<engine::CanvasScaler>();
    EXPECT_EQ(ui.canvas()->scaler(), another);
}

TEST(RectTransform, PlacesByAnchorsPivotAndOffsetsAndAdoptsDirectMoves) {
    ui_test::UiEngine ui;
    // The parent's space has its origin at its centre, so it runs from -200 to 200 in x and from
    // -100 to 100 in y.
    RectTransform* parent = DefaultControls::CreateUiObject("Parent", ui.root(), {400, 200})
                                ->GetComponent<RectTransform>();
    RectTransform* child = DefaultControls::CreateUiObject("Child", parent->transform())
                               ->GetComponent<RectTransform>();
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, size;
        Rect expectedInParent;  // the child's rectangle in the parent's space
    };
    // The second case starts at the parent's lower left corner: (-200, -100) + (10, 20) = (-190,
    // -80). The third stretches both ways, where the size is a difference: 400 - 20 = 380 and 200
    // - 40 = 160. The last hangs from the top edge: its pivot is at 100 - 5 = 95, and a height of
    // 30 puts the bottom at 65.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {-200, 65, 400, 30}},
    };
    for (const Case& c : cases) {
        // All four properties are set for every case, so nothing carries over from the one before.
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchored);
        child->SetSizeDelta(c.size);
        const Rect r = child->rect();
        const engine::Vector3 p = child->transform()->localPosition();
        // rect() is measured from the child's pivot, and localPosition places that pivot in the
        // parent's space. In the last case that is -30 + 95 = 65.
        const Rect inParent(r.x + p.x, r.y + p.y, r.width, r.height);
        EXPECT_EQ(inParent, c.expectedInParent) << c.anchored.x << "," << c.size.x;
    }
    // Offsets: stretch with insets, then the parent grows and the insets hold.
    child->Stretch();
    // The insets are 10 left, 10 bottom, 10 right and 30 top; the upper ones are negative because
    // they point inward from the far corner. That leaves 400 - 20 = 380 by 200 - 40 = 160, and 580
    // by 260 once the parent has grown.
    child->SetOffsetMin({10, 10});
    child->SetOffsetMax({-10, -30});
    EXPECT_EQ(child->rect().size(), Vector2(380, 160));
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(child->rect().size(), Vector2(580, 260));
    // Moving the Transform directly moves the anchored position along.
    child->transform()->SetLocalPosition({child->transform()->localPosition().x + 7, 0, 0});
    // Equal insets left and right had the anchored x at 0, so the move of 7 is the whole value.
    // The same call also set y to 0, which is why x alone is checked.
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, 7);
    // A screen point into the parent's space (overlay: no camera; parent centred on screen once
    // the first frame has placed the canvas).
    ui->Tick();
    Vector2 local;
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *parent, {640, 1010}, nullptr, local));
    // At scale 1 the screen's centre is (540, 960), and (640, 1010) lies 100 to the right of it
    // and 50 above.
    EXPECT_EQ(local, Vector2(100, 50));
}

TEST(Layout, VerticalAndFlowGroupsWithASizeFitter) {
    ui_test::UiEngine ui;
    // The height of 10 is a placeholder that the size fitter replaces; the width of 500 stays and
    // fixes how wide the block becomes.
    auto* column = DefaultControls::CreateUiObject("Column", ui.root(), {500, 10});
    auto* vertical = column->AddComponent<engine::VerticalLayoutGroup>();
    // The first two values are taken off the width, 500 - 10 - 10 = 480, and the last two add 20
    // above and 20 below the children.
    vertical->SetPadding({10, 10, 20, 20});
    vertical->spacing = 5;
    // Lets the column give the block the height its flow layout asks for; the expected 230 below
    // relies on it.
    vertical->childControlHeight = true;
    column->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
    auto* block = DefaultControls::CreateUiObject("Block", column->transform());
    auto* flow = block->AddComponent<engine::FlowLayoutGroup>();
    flow->spacing = {10, 10};
    flow->SetTopPadding(60);
    for (int i = 0; i < 5; ++i)
        DefaultControls::CreateUiObject("Cell", block->transform(), {200, 50});
    engine::Text* label = DefaultControls::CreateText("Label", column->transform(), "one\ntwo", 30);
    // Lays the column out at once, so the sizes can be read without a frame having passed.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column->GetComponent<RectTransform>());

    // The block is 480 wide: two 200-wide cells fit per row, so five cells make three rows.
    RectTransform* b = block->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(b->rect().width, 480);
    // The top padding of 60, three rows of 50 and two gaps of 10 make 230.
    EXPECT_FLOAT_EQ(b->rect().height, 60 + 3 * 50 + 2 * 10);
    RectTransform* third =
        block->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(third->offsetMin().x, 0);  // first in its row
    // Offsets are measured down from the block's top: the padding, the first row and one gap put
    // the second row's top at -120.
    EXPECT_FLOAT_EQ(third->offsetMax().y, -(60 + 50 + 10));
    // Taken from the label itself, because the height of two lines depends on the font's metrics
    // and not just on the size of 30.
    const float textHeight = label->preferredHeight();
    EXPECT_GT(textHeight, 60);  // two lines
    EXPECT_FLOAT_EQ(column->GetComponent<RectTransform>()->rect().height,
                    20 + 230 + 5 + textHeight + 20);

    // Deactivating a cell relays the block on the next frame by itself.
    block->transform()->GetChild(0)->gameObject()->SetActive(false);
    ui->Tick();
    // Four active cells fill two rows, so the block shrinks from 230 to 170.
    EXPECT_FLOAT_EQ(b->rect().height, 60 + 2 * 50 + 10);
}

TEST(Batching, AWhollyTransparentGraphicDrawsNothingButStillTakesPointerEvents) {
    ui_test::UiEngine ui;
    engine::NullDevice device(1080, 1920);
    engine::UiSystem& system = *engine::UiSystem::Find();
    engine::Image* hidden =
        DefaultControls::CreateImage("Hidden", ui.root(), Color(1, 1, 1, 0), {160, 160}, {0, 0});
    // The system is driven by hand here: Refresh takes in the changes and Draw then submits them,
    // in that order and without a Tick.
    system.Refresh();
    system.Draw(device, true);
    EXPECT_EQ(system.stats().drawCalls, 0);
    std::vector<engine::RaycastResult> hits;
    // The screen's centre, where the image lies; this asks the UI system directly, without going
    // through pointer events.
    system.Raycast(engine::Vector2(540, 960), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, hidden->gameObject());
    // Faded in, it draws again.
    hidden->SetColor(Color(1, 1, 1, 0.5f));
    system.Refresh();
    system.Draw(device, true);
    EXPECT_EQ(system.stats().drawCalls, 1);
}

TEST(Batching, GroupsByTextureKeepsOverlapOrderClipsAndIdlesWhenUnchanged) {
    ui_test::UiEngine ui;
    engine::NullDevice device(1080, 1920);
    engine::UiSystem& system = *engine::UiSystem::Find();
    // Two labels far apart with two plain panels: one batch of panels, one of text.
    DefaultControls::CreateImage("A", ui.root(), Color::red(), {100, 100}, {-300, 0});
    DefaultControls::CreateText("LA", ui.root(), "a", 30, {100, 40}, {-300, 300});
    DefaultControls::CreateImage("B", ui.root(), Color::blue(), {100, 100}, {300, 0});
    DefaultControls::CreateText("LB", ui.root(), "b", 30, {100, 40}, {300, 300});
    system.Refresh();
    system.Draw(device, true);
    // The four elements were created alternately as image, text, image, text. Drawn strictly in
    // that order they would need four batches; as none overlaps another, the like ones can be
    // joined.
    EXPECT_EQ(system.stats().drawCalls, 2);
    EXPECT_EQ(system.stats().rebuilds, 1);
    system.Refresh();
    system.Draw(device, true);
    EXPECT_EQ(system.stats().rebuilds, 0);

    // A panel over the second label must draw after it: a third batch.
    DefaultControls::CreateImage("Over", ui.root(), Color::green(), {100, 40}, {300, 300});
    // The new panel lies exactly where the second label is. Joined to the earlier panels it would
    // be drawn beneath the text, so it needs a batch after it.
    system.Refresh();
    system.Draw(device, true);
    EXPECT_EQ(system.stats().drawCalls, 3);

    // A mask cuts its children's triangles at its edge.
    auto* mask = DefaultControls::CreateUiObject("Mask", ui.root(), {100, 100}, {0, -600});
    mask->AddComponent<engine::RectMask2D>();
    DefaultControls::CreateImage("Wide", mask->transform(), Color::white(), {300, 50});
    system.Refresh();
    system.Draw(device, true);
    const engine::Mesh* mesh = device.draws().back().mesh;
    // Starting values far outside the canvas make the checks fail if no vertex is found. The limit
    // of y < -500 picks out the masked child, since the other elements lie at -50 or higher and
    // may share its mesh.
    float minX = 1e9f, maxX = -1e9f;
    for (const engine::Vector3& v : mesh->vertices())
        if (v.y < -500) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    EXPECT_FLOAT_EQ(minX, -50);
    EXPECT_FLOAT_EQ(maxX, 50);
}

TEST(Batching, GraphicsHiddenWhenTheCanvasFirstShowsAreShownWithoutGrowingIt) {
    // Pooled progress bars wait hidden under their canvas and are shown one by one mid-level.
    ui_test::UiEngine ui;
    engine::NullDevice device(1080, 1920);
    engine::UiSystem& system = *engine::UiSystem::Find();
    DefaultControls::CreateImage("Panel", ui.root(), Color::white(), {100, 100}, {0, 600});
    std::vector<engine::Slider*> bars;
    for (int i = 0; i < 4; ++i) {
        bars.push_back(
            DefaultControls::CreateSlider("Bar", ui.root(), {400, 40}, {0, -300.0f * float(i)}));
        // Hidden before the first Refresh, so the canvas is first built with the bars present but
        // not shown.
        bars.back()->gameObject()->SetActive(false);
    }
    system.Refresh();
    system.Draw(device, true);
    device.BeginFrame();
    for (engine::Slider* bar : bars) {
        // Counted anew for each bar, across showing it, setting its value, refreshing and drawing.
        // BeginFrame stays outside the counted stretch on both sides.
        const std::uint64_t count = engine::MemoryCounters::allocationCount();
        bar->gameObject()->SetActive(true);
        bar->SetValue(0.5f);
        system.Refresh();
        system.Draw(device, true);
        EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
        device.BeginFrame();
    }
    // More than 48 vertices shows that the bars were really drawn; if they had stayed hidden, the
    // allocation checks could pass for nothing.
    EXPECT_GT(system.stats().vertices, 4 * 4 * 3);
}

TEST(Batching, ACounterGainingADigitAndALabelFirstShownGrowNothing) {
    // The coin counter going from 9 to 10 at a kill, the victory title shown at the win.
    ui_test::UiEngine ui;
    engine::NullDevice device(1080, 1920);
    engine::UiSystem& system = *engine::UiSystem::Find();
    // The first text puts the digits 9, 0 and 1 into the font atlas and gives the counter three
    // characters, so the later "10" stays within a length it has already had.
    engine::Text* counter = DefaultControls::CreateText("Count", ui.root(), "901", 32, {300, 80});
    engine::Text* title =
        DefaultControls::CreateText("Title", ui.root(), "0", 32, {300, 80}, {0, 300});
    // The title has not been drawn when the count begins, so what follows covers its first showing
    // as well as its growth from one character to four.
    title->gameObject()->SetActive(false);
    system.Refresh();
    system.Draw(device, true);
    counter->SetText("9");  // the characters are in the font atlas already
    system.Refresh();
    system.Draw(device, true);
    device.BeginFrame();
    // Read after BeginFrame and before the texts change, so the comparison covers setting both
    // texts, showing the title, the refresh and the draw.
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    counter->SetText("10");
    title->SetText("10 9");
    title->gameObject()->SetActive(true);
    system.Refresh();
    system.Draw(device, true);
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
    EXPECT_EQ(counter->characterCount(), 2);
    // The space counts as a character too.
    EXPECT_EQ(title->characterCount(), 4);
}

TEST(ScrollView, DragScrollsContentAndCancelsTheButtonPressed) {
    ui_test::UiEngine ui;
    engine::ScrollRect* scroll = DefaultControls::CreateScrollView("Scroll", ui.root(), {400, 400});
    // Without inertia the content stops where the drag leaves it, so exact positions can be
    // expected.
    scroll->inertia = false;
    // Content 1000 high in a view of 400 leaves 600 to scroll, the limit the second drag runs
    // into.
    scroll->content->SetSizeDelta({0, 1000});
    engine::Button* button =
        DefaultControls::CreateButton("Row", scroll->content->transform(), "Row", {300, 100});
    button->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Places the button's centre 100 below the top of the content, so it moves along with the
    // scrolling.
    button->rectTransform()->SetAnchoredPosition({0, -100});
    int clicks = 0;
    button->onClick.AddListener([&](auto) { ++clicks; });
    ui->Tick();
    // The view is centred on the screen and 400 high, so its top is at 960 + 200, and the button's
    // centre lies 100 below that before any scrolling.
    const Vector2 onButton(540, 960 + 200 - 100);
    ui.Drag(onButton, onButton + Vector2(0, 150));
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer one to one. The button was pressed, but the drag has taken
    // the press over, so no click is counted.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 150);
    ui.Drag(onButton,
            onButton + Vector2(0, 2000));  // clamped: the content's end stops at the view's
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, 600);
    // Zero stands for the bottom end of the content; the position goes down as the content moves
    // up.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST(Widgets, ColorPickerPicksFromSquareAndStrip) {
    ui_test::UiEngine ui;
    auto* go = DefaultControls::CreateUiObject("Picker", ui.root(), {500, 500});
    auto* picker = go->AddComponent<engine::ColorPicker>();
    std::vector<Color> changes;
    picker->onColorChanged.AddListener(
        [&](std::span<const std::any> a) { changes.push_back(std::any_cast<Color>(a[0])); });
    // The picker needs a frame before its rectangles are read for the taps.
    ui->Tick();
    // Goes from corner 0 towards the opposite corner 2, so (0, 0) is the first and (1, 1) the
    // second. The canvas is an overlay, so world corners can be used as screen points.
    auto screenOf = [](RectTransform* rt, Vector2 fraction) {
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        return Vector2(c[0].x + (c[2].x - c[0].x) * fraction.x,
                       c[0].y + (c[2].y - c[0].y) * fraction.y);
    };
    ui.Tap(screenOf(picker->hueRect(), {0.5f, 1.0f / 3}));  // green
    // Just short of 1 keeps the tap inside the square's edge. Saturation and value come out near
    // 1, which leaves red close to 0, within the tolerances below.
    ui.Tap(screenOf(picker->saturationValueRect(), {0.999f, 0.999f}));
    EXPECT_NEAR(picker->color().g, 1, 0.01f);
    EXPECT_NEAR(picker->color().r, 0, 0.02f);
    EXPECT_FALSE(changes.empty());
    // Black keeps the hue the picker showed.
    picker->SetColor(Color::black());
    // Black has no hue of its own, so one worked out afresh from the colour would lose the green
    // chosen before.
    EXPECT_NEAR(picker->hue(), 1.0f / 3, 0.01f);
    // Read after the change to black, so any notification from that call is already included.
    const size_t before = changes.size();
    picker->SetColorWithoutNotify(Color::red());
    EXPECT_EQ(changes.size(), before);
}

TEST(Widgets, LogViewerListsLogLinesAndShowsOrHidesItsWindow) {
    ui_test::UiEngine ui;
    // The log history is shared by the whole process, and lines left by other tests would spoil
    // the exact count of three.
    engine::Log::ClearHistory();
    // Logged before the viewer exists, so it can reach the list only through the kept history; the
    // two later lines arrive while the viewer is there.
    engine::Log::Info("before the viewer");
    auto* go = DefaultControls::CreateUiObject("Logs", ui.root());
    go->GetComponent<RectTransform>()->Stretch();
    auto* viewer = go->AddComponent<engine::LogViewer>();
    engine::Log::Warning("low fuel");
    engine::Log::Error("engine fire");
    ui->Tick();
    EXPECT_EQ(viewer->lineCount(), 3u);
    EXPECT_EQ(viewer->count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(viewer->window(),
              go->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>());
    // The rows show the lines.
    const auto texts = viewer->window()->gameObject()->GetComponentsInChildren<engine::Text>();
    // Searches all the labels in the window, because which row holds the line is not part of what
    // is tested.
    bool shown = false;
    for (const engine::Text* t : texts) shown |= t->text() == "engine fire";
    EXPECT_TRUE(shown);

    viewer->SetPopupEnabled(true);
    // Enabling the popup does not show it while the window is open; one stands in for the other.
    EXPECT_FALSE(viewer->popup()->gameObject()->activeSelf());  // the window is open
    // The close button hides the window and brings the popup; tapping the popup reopens it.
    engine::Vector3 c[4];
    // Corners 0 and 2 are opposite, so their mean is the middle of the button. The array is filled
    // again for the popup before the second tap.
    viewer->closeButton()->rectTransform()->GetWorldCorners(c);
    ui.Tap(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    EXPECT_FALSE(viewer->isWindowShown());
    EXPECT_TRUE(viewer->popup()->gameObject()->activeSelf());
    viewer->popup()->GetWorldCorners(c);
    ui.Tap(Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    EXPECT_TRUE(viewer->isWindowShown());
    viewer->Resize();
    EXPECT_FLOAT_EQ(viewer->window()->anchorMin().y, 0.8f);
}

}  // namespace

TEST(Refresh, AStillUiIsRefreshedOnlyWhenSomethingItDrawsFromChanges) {
    ui_test::UiEngine ui;
    engine::Image* panel =
        DefaultControls::CreateImage("Panel", ui.root(), Color::red(), {100, 100}, {0, 0});
    engine::Text* label = DefaultControls::CreateText("Label", ui.root(), "a", 30, {100, 40});
    // Takes in the newly made elements first, so that the counts below start from a settled UI.
    ui->Tick();
    engine::UiSystem& system = *engine::UiSystem::Find();
    // Counts over two frames, so a refresh that comes one frame late is included, and one that
    // keeps repeating shows up in the idle runs.
    auto refreshesOver = [&](auto&& change) {
        const std::uint64_t before = system.refreshes();
        change();
        ui->Tick();
        ui->Tick();
        return system.refreshes() - before;
    };
    EXPECT_EQ(refreshesOver([] {}), 0u) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up, and the order is needed: the label's text and the panel's colour, place
    // and size are changed while both are still drawn, before the one is hidden and the other
    // disabled.
    const Case cases[] = {
        {"a colour", [&] { panel->SetColor(Color::blue()); }},
        {"a text", [&] { label->SetText("b"); }},
        {"a placement",
         [&] {
             panel->transform()->SetLocalPosition({5, 0, 0});
         }},
        {"a size",
         [&] {
             panel->rectTransform()->SetSizeDelta({120, 100});
         }},
        {"an object hidden", [&] { label->gameObject()->SetActive(false); }},
        {"a graphic disabled", [&] { panel->SetEnabled(false); }},
        {"the screen", [] { engine::Screen::SetSize(720, 1280); }},
    };
    for (const Case& c : cases) {
        // At least one, not exactly one, because a change may be followed by a refresh in both
        // frames.
        EXPECT_GE(refreshesOver(c.change), 1u) << c.what;
        // An idle run after every change shows that the UI has come to rest, so a leftover refresh
        // cannot be taken for the effect of the next case.
        EXPECT_EQ(refreshesOver([] {}), 0u) << "still again after " << c.what;
    }
}
