// The levels played from outside, as a play-tester would: an input timeline drags the joystick
// and the snapshot tells where the impostor ended up.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace {

constexpr int kFirstLevel = 0;

nlohmann::json PlayerAfter(const std::string& timeline, int frames,
                           const engine::test::TempFolder& dir) {
    const auto snapshot = dir.path() / "s.json";
    const std::string command =
        std::string(CREWFALL_EXE) + " --headless --scene " + std::to_string(kFirstLevel) +
        " --frames " + std::to_string(frames) + " --input " + std::string(CREWFALL_TEST_FIXTURES) +
        "/" + timeline + " --snapshot " + snapshot.string() + " --data-dir " +
        (dir.path() / "data").string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    const nlohmann::json s = nlohmann::json::parse(engine::test::ReadBytes(snapshot));
    for (const auto& o : s["objects"])
        if (o["path"] == "Player") return o;
    ADD_FAILURE() << "no Player in the snapshot";
    return {};
}

}  // namespace

TEST(LevelWalk, DraggingRightForASecondWalksTheImpostorRightFacingPlusX) {
    engine::test::TempFolder dir;
    const nlohmann::json player = PlayerAfter("drag-right.input.json", 90, dir);
    const float x = player["position"][0], y = player["position"][1];
    // It starts at x = 0 and walks at 4 m/s for about a second.
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, 4.5f);
    EXPECT_NEAR(y, 0.0f, 0.05f);  // on the floor's navigation mesh
    EXPECT_NEAR(float(player["rotation"][1]), 90.0f, 1.0f);
}

TEST(LevelWalk, DraggingIntoAWallStopsTheImpostorAtTheWall) {
    engine::test::TempFolder dir;
    const nlohmann::json player = PlayerAfter("drag-into-wall.input.json", 270, dir);
    const float x = player["position"][0];
    // Four seconds to the left would take it 16 m; the west wall's face is at x = -7.9 and the
    // impostor keeps its radius (0.4 m) from it.
    EXPECT_GT(x, -7.9f);
    EXPECT_LT(x, -7.0f);
    EXPECT_NEAR(float(player["rotation"][1]), 270.0f, 1.0f);
}

TEST(LevelWalk, WalkingIntoAVentJumpsOutOfItsPartner) {
    // Vent B1 stands 6 m right of the start; its partner B2 lets the impostor out 1.3 m right of
    // itself, at (-4.7, 0, 1), facing +x. The passage takes about 1.4 s: mid-air a second after the
    // vent was reached, standing at the partner's exit soon after.
    engine::test::TempFolder dir;
    const nlohmann::json flying = PlayerAfter("walk-into-vent.input.json", 150, dir);
    EXPECT_GT(float(flying["position"][1]), 0.5f);
    const nlohmann::json landed = PlayerAfter("walk-into-vent.input.json", 220, dir);
    EXPECT_NEAR(float(landed["position"][0]), -4.7f, 0.05f);
    EXPECT_NEAR(float(landed["position"][1]), 0.0f, 0.05f);
    EXPECT_NEAR(float(landed["position"][2]), 1.0f, 0.05f);
    EXPECT_NEAR(float(landed["rotation"][1]), 90.0f, 1.0f);
}

TEST(LevelWalk, WalkingStraightAtACoinPicksItUp) {
    // Level 2's coin floats 5 m ahead of the start, just short of the divider: walking up the
    // screen runs into it. A coin that the level's walkable floor keeps the impostor away from is
    // never picked, so this fails if coins ever count as level geometry again.
    engine::test::TempFolder dir;
    const auto events = dir.path() / "events.jsonl";
    const std::string command =
        std::string(CREWFALL_EXE) +
        " --headless --fixed-dt --level 2 --frames 150 --input " CREWFALL_TEST_FIXTURES
        "/walk-into-coin.input.json --events " +
        events.string() + " --data-dir " + (dir.path() / "data").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int picked = 0;
    std::istringstream lines(engine::test::ReadBytes(events));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["type"] != "coin_picked") continue;
        ++picked;
        EXPECT_EQ(e["coin"], "Coin 1");
    }
    EXPECT_EQ(picked, 1);
}
