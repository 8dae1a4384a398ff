// The console in the executable, driven from outside as play-testers drive it: an input timeline
// taps the hidden button, the snapshot tells whether the console opened, and saved data reset from
// the console is checked in the store afterwards, from this second process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/PersistentStore.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

constexpr int kHeight = 1920;
// Inside the hidden button (the middle of the top edge), in pixels from the top-left of the
// default 1080 x 1920 screen.
constexpr int kButtonX = 540, kButtonY = 40;

class ConsoleApp : public ::testing::Test {
protected:
    std::string Run(const json& timeline, int frames, const std::string& extra = "") {
        const auto input = dir.path() / "input.json";
        engine::test::WriteBytes(input, timeline.dump());
        const std::string command = std::string(CREWFALL_EXE) + " --headless --fixed-dt --frames " +
                                    std::to_string(frames) + " --input " + input.string() +
                                    " --snapshot " + Snapshot().string() + " --data-dir " +
                                    Data().string() + " " + extra + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        return output;
    }
    std::filesystem::path Snapshot() const { return dir.path() / "s.json"; }
    std::filesystem::path Data() const { return dir.path() / "data"; }
    json Object(const std::string& suffix) {
        const json s = json::parse(engine::test::ReadBytes(Snapshot()));
        for (const auto& o : s["objects"])
            if (std::string(o["path"]).ends_with(suffix)) return o;
        ADD_FAILURE() << "no " << suffix << " in the snapshot";
        return {};
    }
    bool ConsoleOpen() { return Object("/ConsoleRoot")["active"]; }
    /// The world position of the live panel's row for `property`.
    json RowPosition(const std::string& property) {
        const json s = json::parse(engine::test::ReadBytes(Snapshot()));
        for (const auto& o : s["objects"])
            for (const auto& c : o["components"])
                if (std::string(c["type"]).ends_with("GUI") &&
                    c["fields"].contains("propertyName") && c["fields"]["propertyName"] == property)
                    return o["position"];
        ADD_FAILURE() << "no row for " << property;
        return json::array({0, 0, 0});
    }

    static void Tap(json& events, int frame, int x, int y) {
        events.push_back({{"frame", frame}, {"type", "pointer_down"}, {"x", x}, {"y", y}});
        events.push_back({{"frame", frame + 2}, {"type", "pointer_up"}, {"x", x}, {"y", y}});
    }
    static json Taps(const std::vector<int>& frames) {
        json events = json::array();
        for (int f : frames) Tap(events, f, kButtonX, kButtonY);
        return {{"events", events}};
    }

    engine::test::TempFolder dir;
};

TEST_F(ConsoleApp, ThreeTapsWithinASecondOnTheHiddenButtonOpenTheConsole) {
    struct Case {
        const char* what;
        std::vector<int> frames;  // at 60 frames per second
        bool opens;
    };
    const Case cases[] = {
        {"three taps in half a second", {10, 20, 40}, true},
        {"two taps", {10, 20}, false},
        {"three taps over more than a second", {10, 45, 80}, false},
    };
    const auto events = dir.path() / "e.jsonl";
    for (const Case& c : cases) {
        Run(Taps(c.frames), 100, "--events " + events.string());
        EXPECT_EQ(ConsoleOpen(), c.opens) << c.what;
        const bool logged =
            engine::test::ReadBytes(events).find("\"console_opened\"") != std::string::npos;
        EXPECT_EQ(logged, c.opens) << c.what;
    }
}

TEST_F(ConsoleApp, AnOpenConsoleReplaysByteForByteWithAFreshDataFolder) {
    Run(Taps({10, 16, 22}), 60, "--seed 5");
    const std::string first = engine::test::ReadBytes(Snapshot());
    std::filesystem::remove_all(Data());
    Run(Taps({10, 16, 22}), 60, "--seed 5");
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_EQ(engine::test::ReadBytes(Snapshot()), first);
}

TEST_F(ConsoleApp, ResettingSavedDataFromTheConsoleEmptiesTheStore) {
    {
        auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(Data()));
        store->SetInt("CurrentLevel", 3);
        store->SetInt("CoinsAmount", 120);
    }
    // Where the console draws its button: from a first run's snapshot (canvas units are pixels on
    // this screen, y from the bottom).
    Run(Taps({10, 16, 22}), 40);
    ASSERT_TRUE(ConsoleOpen());
    const json at = RowPosition("ResetAllSavedData");
    const int x = int(float(at[0])), y = kHeight - int(float(at[1]));
    json timeline = Taps({10, 16, 22});
    Tap(timeline["events"], 40, x, y);
    const auto events = dir.path() / "e.jsonl";
    Run(timeline, 50, "--events " + events.string());
    EXPECT_NE(engine::test::ReadBytes(events).find("\"store_cleared\""), std::string::npos);
    auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(Data()));
    EXPECT_FALSE(store->HasKey("CurrentLevel"));
    EXPECT_FALSE(store->HasKey("CoinsAmount"));
}

TEST_F(ConsoleApp, TheHiddenButtonLeavesTheHudsHapticsSwitchItsTaps) {
    // The haptics switch sits in the top-left corner; the console's button is drawn above the HUD.
    json timeline = {{"events", json::array()}};
    Tap(timeline["events"], 20, 110, 110);
    Run(timeline, 40);
    EXPECT_FALSE(ConsoleOpen());
    auto store = engine::PersistentStore::Open(engine::Paths::StoreFile(Data()));
    EXPECT_EQ(store->GetInt("UsingVibrations"), 0);  // on by default at a first start, tapped off
}

}  // namespace
