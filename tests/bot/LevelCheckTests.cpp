// The shipped levels, played from outside as a tester would: the bot must win every one of them
// (no level is broken), and a naive walker — straight at the nearest living victim — must lose at
// least the harder half (no level there is trivial). Both tables go to the test's output and to
// level-check.md in the build folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Play {
    bool ran = false;
    bool won = false;
    double seconds = 0;
    int kills = 0;
    int vents = 0;
    std::string output;
};

// Levels the game's content cannot let anyone win yet, with the reason; the lead keeps this list
// and empties it as the content is mended. They are played and shown all the same.
const std::map<int, std::string> kKnownBroken = {};

// The number of levels scene 0's level manager plays.
int ShippedLevelCount() {
    const fs::path content = CREWFALL_CONTENT_DIR;
    std::ifstream list(content / "scenes.json");
    const nlohmann::json scenes = nlohmann::json::parse(list);
    std::ifstream sceneFile(content / scenes["scenes"][0].get<std::string>());
    const nlohmann::json scene = nlohmann::json::parse(sceneFile);
    int count = 0;
    const auto walk = [&](const auto& self, const nlohmann::json& objects) -> void {
        for (const auto& o : objects) {
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "LevelManager")
                    count = int(c["fields"].value("levels", nlohmann::json::array()).size());
            self(self, o.value("children", nlohmann::json::array()));
        }
    };
    walk(walk, scene["objects"]);
    return count;
}

Play RunBot(const std::string& kind, int level) {
    const std::string command = std::string(CREWFALL_EXE) +
                                " --headless --fixed-dt --seed 0 --bot " + kind + " --level " +
                                std::to_string(level) + " 2>/dev/null";
    Play play;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) play.output.append(buffer, n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return play;
    const size_t line = play.output.rfind('{');
    if (line == std::string::npos) return play;
    const nlohmann::json j = nlohmann::json::parse(play.output.substr(line), nullptr, false);
    if (j.is_discarded()) return play;
    play.ran = j.value("level", 0) == level;
    play.won = j.value("won", false);
    play.seconds = j.value("seconds", 0.0);
    play.kills = j.value("kills", 0);
    play.vents = j.value("vents", 0);
    return play;
}

// Every level with both players, a few processes at a time.
std::vector<std::pair<Play, Play>> PlayAll(int count) {
    std::vector<std::pair<Play, Play>> plays(static_cast<size_t>(count));
    const unsigned lanes = std::max(2u, std::min(6u, std::thread::hardware_concurrency() / 2));
    std::vector<std::thread> workers;
    for (unsigned lane = 0; lane < lanes; ++lane) {
        workers.emplace_back([&, lane] {
            for (int i = int(lane); i < count; i += int(lanes))
                plays[size_t(i)] = {RunBot("planner", i + 1), RunBot("naive", i + 1)};
        });
    }
    for (std::thread& w : workers) w.join();
    return plays;
}

std::string Table(const char* title, const std::vector<std::pair<Play, Play>>& plays, bool naive) {
    std::ostringstream out;
    out << "### " << title
        << "\n\n| level | won | time (s) | kills | vents |\n|---|---|---|---|---|\n";
    char row[128];
    for (size_t i = 0; i < plays.size(); ++i) {
        const Play& p = naive ? plays[i].second : plays[i].first;
        std::snprintf(row, sizeof row, "| %zu | %s | %.1f | %d | %d |\n", i + 1,
                      !p.ran  ? "did not run"
                      : p.won ? "yes"
                              : "no",
                      p.seconds, p.kills, p.vents);
        out << row;
    }
    return out.str();
}

}  // namespace

TEST(LevelCheck, TheBotWinsEveryShippedLevelAndTheNaiveWalkerLosesTheHarderHalf) {
    const int count = ShippedLevelCount();
    ASSERT_GT(count, 0) << "scene 0 has no level manager with levels";
    const auto plays = PlayAll(count);

    const std::string report =
        Table("The bot", plays, false) + "\n" + Table("The naive walker", plays, true);
    std::printf("%s", report.c_str());
    std::ofstream(fs::path(CREWFALL_BUILD_DIR) / "level-check.md") << report;

    int naiveLosses = 0;
    for (int i = 0; i < count; ++i) {
        const auto& [bot, naive] = plays[size_t(i)];
        const int level = i + 1;
        ASSERT_TRUE(bot.ran) << "the bot could not play level " << level << ":\n" << bot.output;
        ASSERT_TRUE(naive.ran) << "the naive walker could not play level " << level << ":\n"
                               << naive.output;
        if (!naive.won) ++naiveLosses;
        // The harder half is the second half of the play order, which rises in difficulty.
        if (level > count / 2) {
            EXPECT_FALSE(naive.won) << "level " << level << " is won by walking straight at "
                                    << "the victims";
        }
        const auto known = kKnownBroken.find(level);
        if (known != kKnownBroken.end()) {
            std::printf("level %d: known broken (%s)%s\n", level, known->second.c_str(),
                        bot.won ? "; the bot wins it now: take it off the list" : "");
            continue;
        }
        EXPECT_TRUE(bot.won) << "the bot did not win level " << level << " (" << bot.kills
                             << " kills in " << bot.seconds << " s)";
    }
    EXPECT_GE(naiveLosses, (count + 1) / 2);
}

TEST(LevelCheck, ABotRunIsTheSameByteForByteEveryTime) {
    // The bot reads no clock and draws no random number of its own: with the same flags the
    // events and the snapshot repeat exactly, as replaying tools expect.
    const fs::path dir =
        fs::temp_directory_path() / ("crewfall-bot-twice-" + std::to_string(getpid()));
    std::string runs[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path events = dir / ("e" + std::to_string(i) + ".jsonl");
        const fs::path snapshot = dir / ("s" + std::to_string(i) + ".json");
        fs::create_directories(dir);
        const std::string command = std::string(CREWFALL_EXE) +
                                    " --headless --fixed-dt --seed 4 --bot --level 2 --events " +
                                    events.string() + " --snapshot " + snapshot.string() +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream e(events), s(snapshot);
        runs[i] = std::string(std::istreambuf_iterator<char>(e), {}) +
                  std::string(std::istreambuf_iterator<char>(s), {});
    }
    fs::remove_all(dir);
    EXPECT_GT(runs[0].size(), 1000u);
    EXPECT_TRUE(runs[0] == runs[1]) << "two runs of the same bot differ";
}
