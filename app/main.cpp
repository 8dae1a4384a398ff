// crewfall: the game's executable — flags, the store, the engine and the frame loop.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "app/RenderSetup.h"
#include "bot/LevelBot.h"
#include "console/BootStrap.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/InputSystem.h"
#include "engine/core/Snapshot.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/ContentError.h"
#include "engine/render/RenderSystem.h"

namespace {

using crewfall::CommandLine;

// Frames a bot run goes on after the outcome, so that the end of the level (its effects, panels
// and store writes) plays out as it would for a player.
constexpr int kBotSettleFrames = 60;

// A run without a window gets an end (5 s unless told otherwise, or the bot's outcome); a window
// runs until it is closed, or for as long as the flags say.
std::optional<int> FramesToRun(const CommandLine& cl, float dt, bool windowed) {
    if (cl.frames) return *cl.frames;
    if (!cl.seconds && (windowed || !cl.bot.empty())) return std::nullopt;
    double seconds = cl.seconds ? *cl.seconds : 5.0;
    return int(std::ceil(seconds / dt - 1e-9));
}

// A fresh folder of its own for a bot's store, removed at exit: a bot run never touches the
// player's progress unless told to with --data-dir.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "crewfall-bot-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the bot's store in " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

int Run(const CommandLine& cl) {
    std::optional<ScratchFolder> botData;
    if (!cl.bot.empty() && cl.dataDir.empty()) botData.emplace();
    const std::filesystem::path dataDir = botData              ? botData->path()
                                          : cl.dataDir.empty() ? engine::Paths::UserDataDir()
                                                               : std::filesystem::path(cl.dataDir);
    auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(dataDir));
    // The level index the game reads at its start, 0-based in the store.
    if (cl.level) store->SetInt("CurrentLevel", *cl.level - 1);
    const int levelShown = store->GetInt("CurrentLevel") + 1;
    engine::PlayerPrefs::SetStore(store.get());
    if (!cl.eventsFile.empty()) {
        engine::EventLog::Open(cl.eventsFile);
        engine::PlayerPrefs::SetWriteObserver([](std::string_view key, int value) {
            if (key.empty())
                engine::EventLog::Write("store_cleared");
            else
                engine::EventLog::Write("store_write", {{"key", key}, {"value", value}});
        });
    }

    engine::Engine::Options options;
    options.contentDir =
        cl.contentDir.empty() ? engine::Paths::ContentDir() : std::filesystem::path(cl.contentDir);
    // A window follows the real clock unless a fixed step is asked for; other runs are
    // deterministic.
    const bool wantsWindow = !cl.headless && cl.screenshotFile.empty();
    options.fixedClock = !wantsWindow || cl.fixedDt.has_value();
    options.frameDeltaTime = cl.fixedDt.value_or(1.0f / 60.0f);
    options.seed = cl.seed;
    int status = 0;
    {
        engine::Engine engine(options);
        crewfall::RegisterGameModules();
        // The developer console starts itself once the first scene has loaded.
        OrvoGames::OrvoConsole::BootStrap::Install(engine);
        if (!cl.inputFile.empty())
            engine.GetSystem<engine::InputSystem>()->SetTimeline(
                engine::InputTimeline::Load(cl.inputFile));
        engine::RenderSystem& renderer = crewfall::InstallRenderer(
            engine, {cl.headless, cl.screenshotFile, cl.width, cl.height});
        const bool windowed = std::string(renderer.device().name()) == "sdl-window";
        // Sound is heard with a window only; other runs mix on the null device all the same.
        std::string noSound;
        if (windowed && !engine::AudioSystem::Current().OpenSdlDevice(noSound))
            engine::Log::Warning("no sound: {}", noSound);
        const size_t sceneCount = engine.scenes().buildScenes().size();
        if (size_t(cl.scene) >= sceneCount)
            throw crewfall::UsageError("--scene " + std::to_string(cl.scene) +
                                       ": the content has scenes 0 to " +
                                       std::to_string(sceneCount - 1));
        std::optional<crewfall::bot::LevelBot> bot;
        if (!cl.bot.empty())
            bot.emplace(cl.bot == "naive" ? crewfall::bot::LevelBot::Kind::Naive
                                          : crewfall::bot::LevelBot::Kind::Planner);
        engine.Start(cl.scene);
        const std::optional<int> frames = FramesToRun(cl, options.frameDeltaTime, windowed);
        int settle = kBotSettleFrames;
        for (int i = 0; (!frames || i < *frames) && crewfall::RenderWindowOpen(engine); ++i) {
            if (bot) bot->Step();
            engine.Tick();
            if (bot && bot->outcome().finished && --settle < 0) break;
        }
        if (bot) {
            const crewfall::bot::BotOutcome& o = bot->outcome();
            std::printf(
                "{\"level\": %d, \"won\": %s, \"seconds\": %.1f, \"kills\": %d, \"vents\": %d}\n",
                levelShown, o.won ? "true" : "false", o.seconds, o.kills, o.vents);
            std::fflush(stdout);
        }
        if (!cl.snapshotFile.empty()) engine::Snapshot::Write(engine, cl.snapshotFile);
        std::string why;
        if (!cl.screenshotFile.empty() &&
            !crewfall::WriteScreenshot(engine, cl.screenshotFile, why))
            throw std::runtime_error("the screenshot was not written: " + why);
    }
    engine::PlayerPrefs::SetWriteObserver(nullptr);
    engine::EventLog::Close();
    engine::PlayerPrefs::SetStore(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    try {
        cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const crewfall::UsageError& e) {
        std::fprintf(stderr, "crewfall: %s\n", e.what());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    try {
        return Run(cl);
    } catch (const crewfall::UsageError& e) {
        std::fprintf(stderr, "crewfall: %s\n", e.what());
        return 2;
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "crewfall: content error: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crewfall: %s\n", e.what());
        return 1;
    }
}
