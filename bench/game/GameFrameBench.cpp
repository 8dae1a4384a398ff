// The whole game's frame: the largest shipped level with all its victims, 3,600 frames headless
// at 1/60 s, the bot playing through the joystick, on one core. It reports the median and the 99th
// percentile of a frame's CPU time, the heap allocations per steady frame (operator new calls: the
// engine's and the game's, and the physics library's, whose memory comes through PhysicsHeap), and
// where the time goes by system (a second, identical run with the frame profiler on, since
// measuring costs a little). The bot's own thinking stands for the player's thumb and is no part of a frame: it runs
// between frames and is neither timed nor counted.
//
// When the bot ends the level before the frames are done (won or lost), the level starts again;
// the frames of a start and the warm-up after it are not steady play and are left out.
//
// Goals: median <= 0.2 ms, p99 <= 0.5 ms, 0 allocations per steady frame. Figures go to the bench
// report (game_frame_median_ms, game_frame_p99_ms, game_allocations_per_frame).

#include <sched.h>
#include <unistd.h>

#include <cxxabi.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/BenchReport.h"
#include "bench/support/FrameTimes.h"
#include "bot/LevelBot.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"

namespace {

namespace fs = std::filesystem;
using crewfall::bot::LevelBot;

constexpr int kFrames = 3600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Frames after a level's start that are not yet steady: the load, the level's set-up, the first
// searches and the pools' first use.
constexpr int kWarmUpFrames = 30;

// The store, the engine and the game's modules, as the executable sets them up for a headless run.
class Game {
public:
    Game(const fs::path& dataDir, int level) {
        store_ = engine::PersistentStore::Open(engine::Paths::StoreFile(dataDir));
        store_->SetInt("CurrentLevel", level - 1);
        engine::PlayerPrefs::SetStore(store_.get());
        engine::Engine::Options options;
        options.contentDir = engine::Paths::ContentDir();
        options.fixedClock = true;
        options.frameDeltaTime = kFrameSeconds;
        engine_ = std::make_unique<engine::Engine>(options);
        crewfall::RegisterGameModules();
        crewfall::RenderOptions headless;
        headless.headless = true;
        crewfall::InstallRenderer(*engine_, headless);
        engine_->Start(0);
    }
    ~Game() {
        engine_.reset();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::PersistentStore> store_;
    std::unique_ptr<engine::Engine> engine_;
};

struct LevelSize {
    int level = 0;
    int victims = 0;
    float area = 0;
    std::string name;
};

// Each shipped level's victims and walkable floor, once it has been set up. The game's data folder
// goes when it is measured: a benchmark run leaves nothing behind in the temporary directory.
LevelSize Measure(const fs::path& dataDir, int level) {
    LevelSize size;
    size.level = level;
    {
        Game game(dataDir, level);
        game.engine().RunFrames(3);
        if (auto* manager = engine::FindObjectOfType<LevelManager>(); manager && manager->level) {
            size.victims = manager->amountVictimsLeft;
            size.name = manager->level->gameObject()->name();
            if (auto* surface = manager->level->navMeshSurface.get();
                surface && surface->navMeshData())
                size.area = surface->navMeshData()->walkableArea();
        }
    }
    fs::remove_all(dataDir);
    return size;
}

int LevelCount() {
    const fs::path dataDir =
        fs::temp_directory_path() / ("crewfall-bench-count-" + std::to_string(getpid()));
    int count = 0;
    {
        Game game(dataDir, 1);
        game.engine().RunFrames(1);
        auto* manager = engine::FindObjectOfType<LevelManager>();
        count = manager ? int(manager->levels.size()) : 0;
    }
    fs::remove_all(dataDir);
    return count;
}

std::string Demangle(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// The system a type's time belongs to, by what the type is.
std::string Category(const std::string& type) {
    const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("FieldOfView")) return "cones and searches";
    if (has("Physics") || has("Rigidbody") || has("Collider") || has("Joint")) return "physics";
    if (has("Nav")) return "navigation";
    if (has("Anim") || has("Tween")) return "animation";
    if (has("Audio")) return "audio";
    if (has("Ui") || has("UI") || has("Canvas") || has("Rect") || has("Text") || has("Image") ||
        has("Button") || has("Toggle") || has("Slider") || has("Gesture") || has("Joystick") ||
        has("Panel") || has("InputSystem") || has("EventSystem") || has("Graphic"))
        return "UI";
    if (has("Render") || has("Camera") || has("Particle") || has("Light")) return "rendering";
    if (has("Slic") || has("Knife")) return "slicing";
    return "game logic";
}

struct Run {
    bench::FrameTimes times;
    std::uint64_t allocations = 0;
    int framesWithAllocations = 0;
    int steadyFrames = 0;
    int plays = 0;
    int wins = 0;
    std::map<std::string, double> categoryNs;
    std::map<std::string, double> categoryAllocations;
    // The types that allocated most, for whoever sets out to bring the count to zero.
    std::vector<std::pair<std::int64_t, std::string>> allocators;
};

Run Play(int level, bool profile) {
    // The process id in the name: two benchmarks running at once must not share a store.
    const fs::path dataDir =
        fs::temp_directory_path() /
        ("crewfall-bench-play-" + std::to_string(getpid()) + "-" + std::to_string(profile ? 1 : 0));
    Run run;
    std::optional<Game> game;
    std::optional<LevelBot> bot;
    int sinceStart = 0;
    engine::FrameProfiler::Clear();
    for (int frame = 0; frame < kFrames;) {
        if (!game || bot->outcome().finished) {
            if (bot && bot->outcome().won) ++run.wins;
            bot.reset();
            game.reset();
            fs::remove_all(dataDir);
            game.emplace(dataDir, level);
            bot.emplace(LevelBot::Kind::Planner);
            ++run.plays;
            sinceStart = 0;
        }
        bot->Step();
        const bool steady = ++sinceStart > kWarmUpFrames;
        engine::FrameProfiler::SetEnabled(profile && steady);
        bench::AllocationCounter allocations;
        const auto begin = std::chrono::steady_clock::now();
        game->engine().Tick();
        const auto end = std::chrono::steady_clock::now();
        const std::uint64_t made = allocations.count();
        engine::FrameProfiler::SetEnabled(false);
        if (!steady) continue;
        ++frame;
        ++run.steadyFrames;
        run.times.Add(std::chrono::duration<double, std::milli>(end - begin).count());
        run.allocations += made;
        if (made > 0) ++run.framesWithAllocations;
    }
    if (bot && bot->outcome().won) ++run.wins;
    for (const auto& a : engine::FrameProfiler::accounts()) {
        const std::string name = Demangle(*a.who);
        run.categoryNs[Category(name)] += double(a.nanoseconds);
        run.categoryAllocations[Category(name)] += double(a.allocations);
        if (a.allocations > 0) run.allocators.push_back({a.allocations, name});
    }
    std::sort(run.allocators.rbegin(), run.allocators.rend());
    bot.reset();
    game.reset();
    fs::remove_all(dataDir);
    return run;
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    // One core: the frame loop and anything it starts share the core it is on now.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(0, sched_getcpu()), &one);
    sched_setaffinity(0, sizeof one, &one);

    engine::FrameProfiler::SetAllocationCounter(&bench::TotalAllocations);
    const int count = LevelCount();
    if (count == 0) {
        std::fprintf(stderr, "game_frame: scene 0 has no levels\n");
        return 1;
    }
    LevelSize largest;
    for (int level = 1; level <= count; ++level) {
        const LevelSize size = Measure(
            fs::temp_directory_path() / ("crewfall-bench-measure-" + std::to_string(getpid())),
            level);
        if (size.victims > largest.victims ||
            (size.victims == largest.victims && size.area > largest.area))
            largest = size;
    }

    const Run timed = Play(largest.level, false);
    const Run profiled = Play(largest.level, true);

    const double median = timed.times.Percentile(50);
    const double p99 = timed.times.Percentile(99);
    const double perFrame = double(timed.allocations) / std::max(1, timed.steadyFrames);
    std::printf(
        "Whole-game frame: level %d (%s), %d victims, %.0f m2 of floor; %d steady frames "
        "at 1/60 s, headless, one core, the bot playing (%d plays, %d won)\n\n",
        largest.level, largest.name.c_str(), largest.victims, largest.area, timed.steadyFrames,
        timed.plays, timed.wins);
    std::printf("| figure | value | goal |\n|---|---|---|\n");
    std::printf("| median frame CPU time | %.3f ms | <= 0.2 ms |\n", median);
    std::printf("| p99 frame CPU time | %.3f ms | <= 0.5 ms |\n", p99);
    std::printf("| max frame CPU time | %.3f ms | |\n", timed.times.Max());
    std::printf("| heap allocations per steady frame | %.3f (%d frames allocated) | 0 |\n\n",
                perFrame, timed.framesWithAllocations);

    double total = 0;
    for (const auto& [name, ns] : profiled.categoryNs) total += ns;
    std::printf(
        "| system | mean ms per frame | share | allocations per frame |\n|---|---|---|---|\n");
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [name, ns] : profiled.categoryNs) rows.push_back({ns, name});
    std::sort(rows.rbegin(), rows.rend());
    for (const auto& [ns, name] : rows)
        std::printf("| %s | %.4f | %.0f%% | %.3f |\n", name.c_str(),
                    ns / 1e6 / profiled.steadyFrames, total > 0 ? 100.0 * ns / total : 0.0,
                    profiled.categoryAllocations.at(name) / profiled.steadyFrames);
    if (!profiled.allocators.empty()) {
        std::printf("\nWho allocates in steady frames (allocations per frame):");
        for (size_t i = 0; i < std::min<size_t>(6, profiled.allocators.size()); ++i)
            std::printf(" %s %.3f;", profiled.allocators[i].second.c_str(),
                        double(profiled.allocators[i].first) / profiled.steadyFrames);
        std::printf("\n");
    }

    bench::ReportFigure("game_frame_median_ms", median, "ms", "<= 0.2");
    bench::ReportFigure("game_frame_p99_ms", p99, "ms", "<= 0.5");
    bench::ReportFigure("game_allocations_per_frame", perFrame, "allocations/frame", "<= 0");
    return 0;
}
