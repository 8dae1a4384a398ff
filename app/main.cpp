// crewfall: the game's executable — flags, the store, the engine and the frame loop.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/InputSystem.h"
#include "engine/core/Snapshot.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/ContentError.h"

namespace {

using crewfall::CommandLine;

// Without a window every run is headless; a run with no end would never stop, so it gets one.
int FramesToRun(const CommandLine& cl, float dt) {
    if (cl.frames) return *cl.frames;
    double seconds = cl.seconds ? *cl.seconds : 5.0;
    return int(std::ceil(seconds / dt - 1e-9));
}

int Run(const CommandLine& cl) {
    const std::filesystem::path dataDir =
        cl.dataDir.empty() ? engine::Paths::UserDataDir() : std::filesystem::path(cl.dataDir);
    auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(dataDir));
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
    options.fixedClock = true;
    options.frameDeltaTime = cl.fixedDt.value_or(1.0f / 60.0f);
    options.seed = cl.seed;
    int status = 0;
    {
        engine::Engine engine(options);
        crewfall::RegisterGameModules();
        if (!cl.inputFile.empty())
            engine.GetSystem<engine::InputSystem>()->SetTimeline(
                engine::InputTimeline::Load(cl.inputFile));
        if (!cl.headless) engine::Log::Info("no window back end in this build: running headless");
        engine.Start(cl.scene);
        engine.RunFrames(FramesToRun(cl, options.frameDeltaTime));
        if (!cl.snapshotFile.empty()) engine::Snapshot::Write(engine, cl.snapshotFile);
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
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "crewfall: content error: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crewfall: %s\n", e.what());
        return 1;
    }
}
