// The FPS module: the monitor's statistics on fed frame times, the labels' colour bands and update
// rate, and the history graph (its scale, its reset on a new resolution, its light capacity).

#include <algorithm>
#include <random>

#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"
#include "console/performance/Performance_GraphShader.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "tests/console/performance/OverlayFixture.h"

namespace {

using overlay_test::OverlayFixture;
using overlay_test::P::Performance_FpsGraph;
using overlay_test::P::Performance_FpsMonitor;
using overlay_test::P::Performance_FpsText;
using overlay_test::P::Performance_GraphShader;

// Checks frame rate statistics, first on a bare monitor fed with chosen frame times, then through
// the overlay's labels and graph. The monitor tests call Sample directly and compare a snapshot of
// all five figures, so a failure shows them together. The module tests call Started first, advance
// with Tick and read what reached the labels, the graph's history and its material. Expected
// values are worked out by hand or, for the random run, by sorting the recorded rates.
struct Stats {
    int current, average, onePercent, zero1Percent, count;
    bool operator==(const Stats&) const = default;
};
// GoogleTest uses this to print both sides of a failed comparison; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const Stats& s) {
    return os << "{" << s.current << ", " << s.average << ", " << s.onePercent << ", "
              << s.zero1Percent << ", n " << s.count << "}";
}
// The order must match the fields of Stats. They are all int, so two swapped values would still
// compile.
Stats Of(const Performance_FpsMonitor& m) {
    return {m.CurrentFPS(), m.AverageFPS(), m.OnePercentFPS(), m.Zero1PercentFps(),
            m.fpsSamplesCount()};
}

TEST(FpsMonitorTest, FirstFrameAndAFedSequence) {
    Performance_FpsMonitor m;
    // With one sample the 0.1 % low is that sample, 60, while the 1 % low still divides by ten: 60
    // / 10 = 6.
    m.Sample(1.0f / 60);
    EXPECT_EQ(Of(m), (Stats{60, 60, 6, 60, 1})) << "1 % low: one rate / 10";

    // 20 frames at 60, then 10 at 30, 1 at 20 and 1 at 10: lows are the means of the lowest.
    Performance_FpsMonitor n;
    for (int i = 0; i < 20; ++i) n.Sample(1.0f / 60);
    for (int i = 0; i < 10; ++i) n.Sample(1.0f / 30);
    n.Sample(1.0f / 20);
    n.Sample(1.0f / 10);
    // Lowest ten: 10, 20 and eight 30s = 270.
    EXPECT_EQ(Of(n), (Stats{10, (20 * 60 + 10 * 30 + 20 + 10) / 32, 27, 10, 32}));
}

TEST(FpsMonitorTest, RingKeepsTheLast1024FramesAndASlowFrameRecordsZero) {
    Performance_FpsMonitor m;
    m.Sample(2.5f);  // 0.4 frames per second: 0
    // Together with the slow frame this fills the ring exactly, so nothing has been overwritten
    // yet.
    for (int i = 0; i < 1023; ++i) m.Sample(1.0f / 50);
    // The average is 51150 / 1024, cut to 49. The lowest ten are one 0 and nine 50s, so the 1 %
    // low is 450 / 10 = 45.
    EXPECT_EQ(Of(m), (Stats{50, 50 * 1023 / 1024, 45, 0, 1024}));
    m.Sample(1.0f / 50);  // overwrites the slow frame
    // The count stays at 1024, and both the average and the lows must forget the overwritten 0.
    EXPECT_EQ(Of(m), (Stats{50, 50, 50, 50, 1024}));
    m.Sample(0.0f);  // no time at all: saturates rather than wrapping negative
    // This is the largest signed 16-bit value.
    EXPECT_EQ(m.CurrentFPS(), 32767);
}

TEST(FpsMonitorTest, LowsMatchSortingTheLast1024RatesOfARandomRun) {
    Performance_FpsMonitor m;
    std::mt19937 random(7);
    // These frame times give rates from about 8 to 250, so a recorded rate is never 0 and cannot
    // be confused with the zero padding below.
    std::uniform_real_distribution<float> frameTime(0.004f, 0.12f);
    std::vector<int> rates;
    for (int frame = 0; frame < 3000; ++frame) {
        m.Sample(frameTime(random));
        // Takes the monitor's own rounded rate, so the sorted model and the monitor cannot differ
        // through rounding.
        rates.push_back(m.CurrentFPS());
        // Compares at every 250th frame only. The first four checks see a partly filled ring, the
        // later ones a ring that has wrapped.
        if (frame % 250 != 249) continue;
        std::vector<int> window(rates.end() - std::min<size_t>(rates.size(), 1024), rates.end());
        std::sort(window.begin(), window.end());
        while (window.size() < 1024) window.insert(window.begin(), 0);  // unwritten slots
        // Skips the padding: after 250 frames start is 774, the slot of the lowest real rate. Once
        // the ring is full it is 0. At least 250 samples exist here, so ten slots can always be
        // read.
        const size_t start = 1024 - size_t(m.fpsSamplesCount());
        int lowest10 = 0;
        for (size_t i = start; i < start + 10; ++i) lowest10 += window[i];
        EXPECT_EQ(m.OnePercentFPS(), lowest10 / 10) << frame;
        EXPECT_EQ(m.Zero1PercentFps(), window[start]) << frame;
    }
}

TEST(FpsMonitorTest, CurrentRateRoundsHalvesToEven) {
    Performance_FpsMonitor m;
    m.Sample(2.0f);  // 0.5 frames per second
    // Rounding halves up would give 1 here.
    EXPECT_EQ(m.CurrentFPS(), 0);
    m.Sample(0.4f);  // just below 2.5
    EXPECT_EQ(m.CurrentFPS(), 2);
    m.Sample(1.0f / 60);
    EXPECT_EQ(m.CurrentFPS(), 60);
}

class FpsModuleTest : public OverlayFixture {
protected:
    Performance_FpsText* Text() const {
        return fps_->gameObject()->GetComponent<Performance_FpsText>();
    }
    Performance_FpsGraph* Graph() const {
        return fps_->gameObject()->GetComponent<Performance_FpsGraph>();
    }
    // The name is a child of the FPS module and must exist, since the found object is used at
    // once.
    engine::Text* Label(const char* name) const {
        return Find(std::string("FPS Module/") + name)->GetComponent<engine::Text>();
    }
};

TEST_F(FpsModuleTest, LabelsTakeTheColourOfTheirBand) {
    Started();
    engine::Text* label = Label("FPS Value");
    struct Case {
        float fps;
        engine::Color colour;
    };
    // The bands begin at 60 and 30 after rounding: 59.5 counts as 60 and is good, 59.4 as 59 and
    // is caution; 29.5 counts as 30, 29.4 as 29 and is critical.
    const Case cases[] = {
        {60, manager_->GoodFPSColor()},        {120, manager_->GoodFPSColor()},
        {59.5f, manager_->GoodFPSColor()},     {59.4f, manager_->CautionFPSColor()},
        {30, manager_->CautionFPSColor()},     {29.5f, manager_->CautionFPSColor()},
        {29.4f, manager_->CriticalFPSColor()}, {0, manager_->CriticalFPSColor()}};
    for (const Case& c : cases) {
        Text()->SetFpsRelatedTextColor(label, c.fps);
        EXPECT_EQ(label->color(), c.colour) << c.fps;
    }
}

TEST_F(FpsModuleTest, LabelsShowTheIntervalsMeanAboutThreeTimesASecond) {
    Started();  // 60 frames per second, FpsTextUpdateRate 3
    std::vector<int> changes;
    std::string last = Label("FPS Value")->text();
    // Sixty frames are one second, enough for about three updates of the text.
    for (int frame = 1; frame <= 60; ++frame) {
        Tick();
        if (Label("FPS Value")->text() != last) changes.push_back(frame);
        last = Label("FPS Value")->text();
    }
    EXPECT_EQ(changes.size(), 1u) << "the first update turns 0 into 60; later ones show 60 again";
    EXPECT_EQ(Label("FPS Value")->text(), "60");
    // 1000 / 60 is 16.67, so the label cuts to one decimal and does not round.
    EXPECT_EQ(Label("MS Value")->text(), "16.6");
    EXPECT_EQ(Label("AVG Value")->text(), "60");
    EXPECT_EQ(Label("FPS Value")->color(), manager_->GoodFPSColor());
}

TEST_F(FpsModuleTest, GraphScalesToItsDecayingTopAndPushesBandsAndAverage) {
    Started();
    Tick(5);
    Performance_GraphShader* shader = Graph()->shaderGraph();
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Graph()->history().back(), 60) << "1 / (1/60 s), truncated";
    EXPECT_EQ(Graph()->highestFps(), 60);
    engine::Material* material = shader->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName(), "PerformanceGraphFull");
    EXPECT_EQ(material->GetInt("GraphValues_Length"), 150);
    const auto values = material->GetFloatArray("GraphValues");
    ASSERT_EQ(values.size(), 150u);
    // The newest value is at the end, scaled by the top: 60 / 60 = 1. Slot 0 is still 0 because
    // far fewer than 150 frames have run.
    EXPECT_FLOAT_EQ(values[149], 1.0f);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(material->GetFloat("_GoodThreshold"), 1.0f) << "60 frames a second is good";
    // Thresholds are scaled by the same top as the values: 30 / 60 = 0.5.
    EXPECT_FLOAT_EQ(material->GetFloat("_CautionThreshold"), 0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("Average"), 1.0f);
    EXPECT_EQ(material->GetColor("_CriticalColor"), manager_->CriticalFPSColor());
}

TEST_F(FpsModuleTest, NewResolutionClearsTheHistoryAndAColourDoesNot) {
    Started();
    Tick(3);
    manager_->SetGoodFPSColor(engine::Color(0, 0.8f, 0, 1));
    EXPECT_EQ(Graph()->history().back(), 60) << "same length: history kept";
    manager_->SetFpsGraphResolution(60);
    ASSERT_EQ(Graph()->history().size(), 60u);
    EXPECT_EQ(Graph()->history().back(), 0) << "new length: history restarts";
    manager_->SetFpsGraphResolution(5000);
    EXPECT_EQ(manager_->FpsGraphResolution(), 300) << "the setting's range";
}

TEST_F(FpsModuleTest, LightModeClampsTheResolutionToItsCapacityWithAWarning) {
    Started();
    Tick();
    manager_->SetPlotraMode(overlay_test::P::Mode::LIGHT);
    Performance_GraphShader* shader = Graph()->shaderGraph();
    EXPECT_EQ(shader->ArrayMaxSize, 128);
    EXPECT_EQ(shader->material()->shaderName(), "PerformanceGraphLight");
    // The configured 150 points do not fit, so the graph itself drops to 128, not just the array
    // sent to the shader.
    EXPECT_EQ(Graph()->resolution(), 128);
    EXPECT_EQ(shader->material()->GetInt("GraphValues_Length"), 128);
    EXPECT_EQ(shader->material()->GetFloatArray("GraphValues").size(), 128u);
    ASSERT_FALSE(warnings_.empty());
    EXPECT_NE(warnings_.back().find("150 points exceeds the shader's 128"), std::string::npos)
        << warnings_.back();
    // A normal frame must keep to the reduced length as well, not only the change of mode.
    Tick();
    EXPECT_EQ(shader->material()->GetFloatArray("GraphValues").size(), 128u);
    manager_->SetPlotraMode(overlay_test::P::Mode::FULL);
    EXPECT_EQ(shader->ArrayMaxSize, 512);
    EXPECT_EQ(shader->material()->shaderName(), "PerformanceGraphFull");
    // The light limit never replaced the setting, so going back to full restores 150 points.
    EXPECT_EQ(Graph()->resolution(), 150);
}

TEST_F(FpsModuleTest, StatisticsAdvanceInTextStateWhileTheGraphIsFrozen) {
    Started();
    Tick(2);
    manager_->SetModuleMode(overlay_test::P::ModuleType::FPS, overlay_test::ModuleState::TEXT);
    // A copy, so later changes to the graph's history would show up in the comparison.
    const std::vector<int> frozen = Graph()->history();
    const int before =
        fps_->gameObject()->GetComponent<Performance_FpsMonitor>()->fpsSamplesCount();
    Tick(10);
    EXPECT_EQ(Graph()->history(), frozen);
    // The monitor takes one sample per tick even though the graph has stopped.
    EXPECT_EQ(fps_->gameObject()->GetComponent<Performance_FpsMonitor>()->fpsSamplesCount(),
              before + 10);
}

}  // namespace
