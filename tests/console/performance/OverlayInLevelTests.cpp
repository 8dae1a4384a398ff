// The overlay over the first level in play: every preset drawn offscreen at 540 x 960 (the
// pictures are kept in the build folder, screens/, for people to look at) and checked to cover
// the top-right corner and leave the rest of the level as it was; and the fullest preset running
// 1000 frames of the game without a single heap allocation of its own.

#include <filesystem>

#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_Graph.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MemoryCounters.h"
#include "engine/render/Camera.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/console/performance/LevelOverlayFixture.h"

namespace {

using OrvoGames::OrvoConsole::Performance::ModulePreset;
using overlay_test::LevelOverlay;
namespace P = OrvoGames::OrvoConsole::Performance;

constexpr int kWidth = 540, kHeight = 960;

struct Frame {
    engine::PixelImage pixels;
    /// Mean absolute difference of the RGB channels against another frame inside a pixel box.
    double Difference(const Frame& other, int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (size_t(y) * size_t(pixels.width) + size_t(x)) * 4 + size_t(c);
                    sum += std::abs(int(pixels.rgba[i]) - int(other.pixels.rgba[i]));
                }
        return n ? sum / (3.0 * n) : 0.0;
    }
};

Frame Grab(LevelOverlay& level) {
    Frame f;
    std::string why;
    EXPECT_TRUE(
        level.engine().GetSystem<engine::RenderSystem>()->device().ReadPixels(f.pixels, why))
        << why;
    return f;
}

TEST(OverlayInLevelTest, EveryPresetDrawsOverTheTopRightOfTheLevel) {
    std::string why;
    if (!engine::EglSurfacelessDevice::Create(16, 16, why)) GTEST_SKIP() << why;
    LevelOverlay level(true, kWidth, kHeight);
    level.manager()->m_enableOnStartup = false;  // first the level alone
    level.Tick(60);
    const Frame bare = Grab(level);
    const std::filesystem::path dir = std::filesystem::path(CREWFALL_SCREENS_DIR);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(level.Screenshot((dir / "overlay_none.png").string(), why)) << why;

    // Something to hear: one of the game's own sounds, looping, for the audio module.
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->clip = level.engine().assets().Load<engine::AudioClip>("sounds/win.wav");
    source->loop = true;
    source->Play();
    level.manager()->Enable();
    for (int p = 0; p < OrvoGames::OrvoConsole::Performance::kModulePresetCount; ++p) {
        level.manager()->SetPreset(ModulePreset(p));
        level.Tick(45);  // the labels have updated at least once
        const Frame shot = Grab(level);
        ASSERT_TRUE(level.Screenshot(
            (dir / ("overlay_preset_" + std::to_string(p) + ".png")).string(), why))
            << why;
        ASSERT_EQ(shot.pixels.width, kWidth);
        // The FPS module's corner changes in every preset; the lower left stays the level's own
        // (the level moves a little on its own, hence a tolerance).
        EXPECT_GT(shot.Difference(bare, 430, 20, 520, 50), 8.0) << "preset " << p;
        EXPECT_LT(shot.Difference(bare, 0, 700, 250, 960), 4.0) << "preset " << p;
    }

    // The light shaders draw the same graphs (the FPS graph area, where the full frame has bars).
    level.manager()->SetPreset(ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
    level.manager()->SetPlotraMode(OrvoGames::OrvoConsole::Performance::Mode::LIGHT);
    level.Tick(150);
    const Frame light = Grab(level);
    ASSERT_TRUE(level.Screenshot((dir / "overlay_light.png").string(), why)) << why;
    EXPECT_GT(light.Difference(bare, 330, 90, 510, 120), 20.0) << "FPS bars";
    EXPECT_GT(light.Difference(bare, 330, 220, 510, 250), 8.0) << "RAM curves";
}

TEST(OverlayInLevelTest, FullestPresetAllocatesNothingOver1000FramesOfTheGame) {
    // The same 1000 frames of the level are counted without and with the overlay, which is
    // deterministic: whatever the game itself allocates is the same in both runs.
    auto count = [](bool overlay) {
        LevelOverlay level(false, 1080, 1920);
        level.manager()->m_enableOnStartup = overlay;
        level.Tick(2);
        if (overlay)
            level.manager()->SetPreset(ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
        else
            level.manager()->gameObject()->SetActive(false);
        level.Tick(300);  // every text has grown its buffers, every array its capacity
        const std::uint64_t before = engine::MemoryCounters::allocationCount();
        level.Tick(1000);
        const std::uint64_t allocations = engine::MemoryCounters::allocationCount() - before;
        if (overlay) {  // and it was at work all along: every module sampling, every graph drawn
            auto* root = level.manager()->gameObject();
            EXPECT_EQ(level.manager()->CurrentFPS(), 60);
            EXPECT_GT(level.manager()->ReservedRam(), 0);
            EXPECT_TRUE(root->GetComponentInChildren<P::Performance_AudioMonitor>()
                            ->SpectrumDataAvailable());
            for (auto* graph : root->GetComponentsInChildren<P::Performance_Graph>())
                EXPECT_TRUE(graph->isInitialized() && graph->isActiveAndEnabled())
                    << graph->objectName();
        }
        return allocations;
    };
    const std::uint64_t game = count(false);
    const std::uint64_t withOverlay = count(true);
    RecordProperty("game_allocations_per_1000_frames", std::to_string(game));
    EXPECT_EQ(withOverlay, game) << "the game alone allocates " << game << " times in 1000 frames";
}

}  // namespace

namespace {

TEST(OverlayInLevelTest, SurvivesAReloadAndListensThroughTheNewCamera) {
    LevelOverlay level(false, 1080, 1920);
    level.Tick(5);
    auto* monitor =
        level.manager()->gameObject()->GetComponentInChildren<P::Performance_AudioMonitor>();
    engine::Ref<engine::AudioListener> before = monitor->audioListener();
    engine::Ref<P::PerformanceManager> manager = level.manager();
    ASSERT_TRUE(before) << "the level's camera carries the listener";
    engine::SceneManager::LoadScene(0);  // what the end-of-level panel's button does
    level.Tick(3);
    ASSERT_TRUE(manager) << "kept alive across the load";
    EXPECT_FALSE(before) << "the old camera went with its scene";
    ASSERT_NE(monitor->audioListener(), nullptr);
    EXPECT_EQ(monitor->audioListener(),
              engine::Camera::main()->GetComponent<engine::AudioListener>());
    EXPECT_EQ(level.manager()->CurrentFPS(), 60);
}

}  // namespace
