// The RAM and audio modules: megabyte labels (truncated), graphs scaled by the reserved maximum,
// the decibel level of a fed sine, the spectrum bars in groups of three with gaps, and the peaks.

#include <cmath>
#include <numbers>

#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_GraphShader.h"
#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "tests/console/performance/OverlayFixture.h"

namespace {

using overlay_test::OverlayFixture;
using overlay_test::P::LookForAudioListener;
using overlay_test::P::Performance_AudioGraph;
using overlay_test::P::Performance_AudioMonitor;
using overlay_test::P::Performance_RamGraph;
using overlay_test::P::Performance_RamMonitor;

class RamModuleTest : public OverlayFixture {
protected:
    // The name must be that of an object directly below RAM Module that carries a Text.
    std::string Label(const char* name) const {
        return Find(std::string("RAM Module/") + name)->GetComponent<engine::Text>()->text();
    }
};

TEST_F(RamModuleTest, LabelsShowTruncatedMegabytes) {
    Started();
    auto* monitor = ram_->gameObject()->GetComponent<Performance_RamMonitor>();
    // Thirty frames at 60 per second are half a second, which gives the labels time to refresh
    // from the monitor.
    Tick(30);  // the labels show the engine's own figures
    EXPECT_GT(monitor->ReservedRam(), 0.0f);
    EXPECT_GE(monitor->ReservedRam(), monitor->AllocatedRam());
    EXPECT_GT(monitor->MonoRam(), 0.0f);
    EXPECT_EQ(Label("Reserved Value"), std::to_string(int(monitor->ReservedRam())));

    // The arguments are bytes in the order allocated, reserved, script. A megabyte is 1048576
    // bytes, so 1610612736 gives 1536.
    monitor->Sample(1610612736, 1038090, 0);  // 1.5 GB, 0.99 MB, nothing
    EXPECT_FLOAT_EQ(monitor->AllocatedRam(), 1536.0f);
    // Feed the figures through the text as a frame would, by disabling the monitor's own reads.
    monitor->SetEnabled(false);
    // 1038090 bytes are 0.99 MB and show as 0, since labels cut and do not round. The ull suffix
    // is needed because 16387 MB in bytes overflows 32 bits; the extra byte is cut off again.
    monitor->Sample(1038090, 1610612736, 16387ull * 1048576 + 1);
    Tick(21);
    EXPECT_EQ(Label("Allocated Value"), "0");
    EXPECT_EQ(Label("Reserved Value"), "1536");
    EXPECT_EQ(Label("Script Value"), "16387") << "beyond the table: formatted";
    EXPECT_EQ(Find("RAM Module/Reserved Value")->GetComponent<engine::Text>()->color(),
              manager_->ReservedRamColor());
}

TEST_F(RamModuleTest, CurvesAreScaledByTheLargestReservedFigureAndPushNoBands) {
    Started();
    auto* monitor = ram_->gameObject()->GetComponent<Performance_RamMonitor>();
    auto* graph = ram_->gameObject()->GetComponent<Performance_RamGraph>();
    // With the monitor off, each Tick draws exactly the figures given by Sample and not the
    // engine's own.
    monitor->SetEnabled(false);
    // Shifting by 20 turns megabytes into bytes. One Sample and one Tick make one point on each
    // curve.
    monitor->Sample(100 << 20, 400 << 20, 50 << 20);
    Tick();
    monitor->Sample(200 << 20, 800 << 20, 100 << 20);
    Tick();
    EXPECT_FLOAT_EQ(graph->highestMemory(), 800.0f);
    const auto reserved = graph->shaderGraphReserved()->material()->GetFloatArray("GraphValues");
    const auto allocated = graph->shaderGraphAllocated()->material()->GetFloatArray("GraphValues");
    // The newest point sits at the end, index 149, and older ones move down. The first point was
    // 400 MB and reads 0.5, because older points are rescaled to the new maximum of 800; allocated
    // memory uses the same scale, 200 / 800 = 0.25.
    EXPECT_FLOAT_EQ(reserved[149], 1.0f);
    EXPECT_FLOAT_EQ(reserved[148], 0.5f);
    EXPECT_FLOAT_EQ(allocated[149], 0.25f);
    engine::Material* m = graph->shaderGraphMono()->material();
    // Thresholds and average are zero because memory has no good or bad bands; the curve takes its
    // colour from the caution slot.
    EXPECT_FLOAT_EQ(m->GetFloat("_GoodThreshold"), 0.0f);
    EXPECT_FLOAT_EQ(m->GetFloat("Average"), 0.0f);
    EXPECT_EQ(m->GetColor("_CautionColor"), manager_->MonoRamColor());
}

class AudioModuleTest : public OverlayFixture {
protected:
    Performance_AudioMonitor* Monitor() const {
        return audio_->gameObject()->GetComponent<Performance_AudioMonitor>();
    }
    Performance_AudioGraph* Graph() const {
        return audio_->gameObject()->GetComponent<Performance_AudioGraph>();
    }
    std::string DbLabel() const {
        return Find("Audio Module/DB Value")->GetComponent<engine::Text>()->text();
    }
    /// A looping sine at 750 Hz (exactly 8 periods in the monitor's 512 samples) on a source of
    /// its own.
    void PlaySine(float amplitude) {
        // One second of sound holds 750 whole periods, so the loop joins without a click that
        // would disturb the level.
        std::vector<float> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                amplitude * float(std::sin(2 * std::numbers::pi * 750.0 * double(i) / 48000));
        // The clip is registered with the engine's assets, and the source plays the pointer that
        // comes back.
        auto* clip = static_cast<engine::AudioClip*>(engine_->assets().Add(
            "test/sine", engine::AudioClip::Create("sine", samples, 1, 48000)));
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->Play();
    }
};

TEST_F(AudioModuleTest, SilenceReadsMinus80AndAFullScaleSineMinus3) {
    Started();
    Tick(30);
    // Silence has no finite decibel value, so the level stops at a floor of -80.
    EXPECT_FLOAT_EQ(Monitor()->MaxDB(), -80.0f);
    EXPECT_EQ(DbLabel(), "-80");
    const auto bars = Graph()->shaderGraph()->material()->GetFloatArray("GraphValues");
    EXPECT_FLOAT_EQ(bars[0], -1.0f) << "each group of three starts with a gap";
    EXPECT_FLOAT_EQ(bars[1], 0.0f) << "log of zero: the foot of the graph";
    EXPECT_FLOAT_EQ(bars[3], -1.0f);

    PlaySine(1.0f);
    Tick(30);
    // A full-scale sine has a root mean square of 1 / sqrt(2), about 0.707, and 20 * log10(0.707)
    // is -3.01 dB. The label cuts this to -3.
    EXPECT_NEAR(Monitor()->MaxDB(), -3.01f, 0.05f);
    EXPECT_EQ(DbLabel(), "-3");
    EXPECT_NEAR(manager_->MaxDB(), -3.01f, 0.05f);
}

TEST_F(AudioModuleTest, PeaksHoldAndFallByTwiceTheFrameTimeAndSettingsClearThem) {
    Started();
    PlaySine(1.0f);
    Tick(10);
    const auto peaks = Monitor()->SpectrumHighestValues();
    // The loudest bin is the one the tone falls into. Following that single bin lets the fall be
    // measured without noise from its neighbours.
    const size_t bin = size_t(std::max_element(peaks.begin(), peaks.end()) - peaks.begin());
    const float held = peaks[bin];
    EXPECT_GT(held, 0.2f);
    engine::DestroyImmediate(engine::GameObject::Find("Speaker"));
    // While the window still holds part of the tone, new values could lift the peak again; after
    // these frames it can only fall.
    Tick(40);  // the last tone leaves the analysed window
    const float before = Monitor()->SpectrumHighestValues()[bin];
    Tick();
    // Each frame takes away 2 / 60 of the current peak, so a peak of 0.6 would drop to 0.58. The
    // fall is proportional and slows as the peak shrinks.
    EXPECT_NEAR(Monitor()->SpectrumHighestValues()[bin], before * (1 - 2.0f / 60), 1e-6f);
    // Changing a setting sets the audio module up again, and its peaks start from zero in the new
    // arrays.
    manager_->SetAudioGraphColor(engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(Monitor()->SpectrumHighestValues()[bin], 0.0f) << "new arrays";
}

// ComputeBars is static and works on plain arrays, so this test needs no engine and no fixture.
TEST(AudioBarsTest, GroupsOfThreeAndAtLeastOneBinPerBar) {
    std::vector<float> spectrum(12, 0.0f);
    for (size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = std::pow(10.0f, -float(i));  // 0, -20, -40 dB ...
    std::vector<float> bars(7);
    Performance_AudioGraph::ComputeBars(spectrum, bars);
    // One bin per bar (12 / 7): bars 0..6 from bins 0..6 at 0, -20, ... -120 dB.
    auto v = [](float db) { return (db + 160) / 160; };
    EXPECT_FLOAT_EQ(bars[0], -1.0f);
    // The first group averages its three bins, (1 + 0.875 + 0.75) / 3 = 0.875. Its first bar is
    // then given up for the gap and the other two share the average.
    EXPECT_FLOAT_EQ(bars[1], (v(0) + v(-20) + v(-40)) / 3);
    EXPECT_FLOAT_EQ(bars[2], bars[1]);
    EXPECT_FLOAT_EQ(bars[3], -1.0f);
    // Seven bars make two full groups and one left over. An incomplete group is neither averaged
    // nor given a gap, so bar 6 keeps its own 0.25.
    EXPECT_FLOAT_EQ(bars[6], v(-120)) << "the seventh bar stays single";

    // Far more bars than bins: 12 / 100 is zero in whole numbers, so the count is raised to one
    // bin per bar. Bars from 12 on have no bin and must not read past the span or divide by zero.
    std::vector<float> many(100);
    Performance_AudioGraph::ComputeBars(std::span<const float>(spectrum.data(), 12), many);
    for (float b : many) EXPECT_TRUE(std::isfinite(b));
    // Index 99 starts a group that has no second or third bar, so it shows plain silence, 0, and
    // not the -1 of a gap.
    EXPECT_FLOAT_EQ(many[99], 0.0f) << "bars past the spectrum read as silence";
}

TEST_F(AudioModuleTest, NeverLooksForAListenerUnlessOneIsGiven) {
    Instantiate();
    manager_->m_findAudioListenerInCameraIfNull = LookForAudioListener::NEVER;
    // The monitor has to read the changed setting before its first frame. The camera does carry a
    // listener, so NEVER is the only reason none is found.
    Monitor()->UpdateParameters();
    Tick(30);
    EXPECT_FALSE(Monitor()->SpectrumDataAvailable());
    EXPECT_EQ(DbLabel(), "-80") << "the prefab's text, never updated";
    EXPECT_FALSE(Graph()->isInitialized());
    manager_->SetAudioListener(listener_);
    // A listener given by hand counts at once, without waiting for a frame.
    EXPECT_TRUE(Monitor()->SpectrumDataAvailable());
}

TEST_F(AudioModuleTest, InvalidSpectrumSizeFallsBackWithAWarning) {
    Started();
    // The refused size is replaced by 512 and the warning names the number that was asked for.
    manager_->SetSpectrumSize(1000);
    EXPECT_EQ(Monitor()->Spectrum().size(), 512u);
    ASSERT_FALSE(warnings_.empty());
    EXPECT_NE(warnings_.back().find("SpectrumSize 1000"), std::string::npos);
    manager_->SetSpectrumSize(64);
    Tick(3);
    EXPECT_EQ(Monitor()->Spectrum().size(), 64u);
    // An array with an index 80 has more bars than the 64 bins, so this bar lies past the end of
    // the spectrum and must still hold a finite height.
    EXPECT_TRUE(
        std::isfinite(Graph()->shaderGraph()->material()->GetFloatArray("GraphValues")[80]));
}

}  // namespace
