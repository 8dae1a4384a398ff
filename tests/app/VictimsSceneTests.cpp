// The victims' test scene played from outside: the impostor walks into a turning victim's cone and
// the events log tells what the victims did.

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/app/CrewfallRun.h"
#include "tests/support/TempFolder.h"

namespace {

using app_test::OfType;

constexpr int kVictimsTestScene = 3;

std::vector<nlohmann::json> EventsOfRun(const std::string& timeline, int frames,
                                        const engine::test::TempFolder& dir) {
    const auto events = dir.path() / "events.jsonl";
    std::string flags = "--headless --size 540x960 --fixed-dt --seed 1 --scene " +
                        std::to_string(kVictimsTestScene) + " --frames " + std::to_string(frames) +
                        " --events " + events.string() + " --data-dir " +
                        (dir.path() / "data").string();
    if (!timeline.empty()) flags += " --input " + app_test::Fixture(timeline);
    app_test::RunCrewfall(flags);
    return app_test::ReadEvents(events);
}

}  // namespace

TEST(VictimsScene, WalkingIntoAConeIsSeenOnceAndEndsTheLevel) {
    engine::test::TempFolder dir;
    const auto events = EventsOfRun("victims-walk-into-cone.input.json", 240, dir);
    const auto seen = OfType(events, "player_detected");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["victim"], 4);  // the turning victim west of the spawn
    ASSERT_EQ(OfType(events, "level_lost").size(), 1u);
    EXPECT_EQ(OfType(events, "level_lost")[0]["frame"], seen[0]["frame"]);
}

TEST(VictimsScene, LeftAloneTheVictimsWorkFindTheBodyAndSeeNobody) {
    engine::test::TempFolder dir;
    const auto events = EventsOfRun("", 360, dir);
    EXPECT_TRUE(OfType(events, "player_detected").empty());
    // The body (victim 3) is killed by the scene; only the turning victims are near enough to
    // hear it, and the one facing it reports it.
    ASSERT_EQ(OfType(events, "kill").size(), 1u);
    for (const auto& heard : OfType(events, "heard_death")) EXPECT_GE(heard["victim"], 2);
    const auto found = OfType(events, "body_found");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["victim"], 2);
    EXPECT_EQ(found[0]["body"], 3);
    // Both workers reach a station, work, and never share one.
    const auto started = OfType(events, "task_started");
    ASSERT_GE(started.size(), 2u);
    EXPECT_NE(started[0]["victim"], started[1]["victim"]);
    EXPECT_NE(started[0]["station"], started[1]["station"]);
    EXPECT_GE(OfType(events, "task_finished").size(), 2u);
}

TEST(VictimsScene, ReplaysGiveTheSameEventsByteForByte) {
    engine::test::TempFolder a, b;
    const auto first = EventsOfRun("victims-walk-into-cone.input.json", 150, a);
    const auto second = EventsOfRun("victims-walk-into-cone.input.json", 150, b);
    EXPECT_EQ(first, second);
}

TEST(VictimsScene, TheSnapshotShowsEachVictimsStateAndItsBehaviours) {
    engine::test::TempFolder dir;
    const auto snapshot = dir.path() / "snapshot.json";
    app_test::RunCrewfall("--headless --size 540x960 --fixed-dt --seed 1 --scene 3 --frames 120" +
                          std::string(" --snapshot ") + snapshot.string() + " --input " +
                          app_test::Fixture("victims-walk-into-cone.input.json") + " --data-dir " +
                          (dir.path() / "data").string());
    std::ifstream in(snapshot);
    const nlohmann::json s = nlohmann::json::parse(in);
    std::map<int, nlohmann::json> victims;  // ID -> the object's components, by type
    for (const auto& o : s["objects"]) {
        nlohmann::json byType = nlohmann::json::object();
        for (const auto& c : o["components"]) byType[c["type"].get<std::string>()] = c["fields"];
        if (byType.contains("Victim")) victims[byType["Victim"]["ID"].get<int>()] = byType;
    }
    ASSERT_EQ(victims.size(), 5u);
    // Victim 3 was found dead; victim 4 saw the impostor, which ended the game for the others.
    EXPECT_TRUE(victims[3]["Victim"]["isDead"].get<bool>());
    EXPECT_FALSE(victims[3]["Victim"]["gameIsOver"].get<bool>());
    for (int id : {0, 1, 2, 4}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(victims[id]["Victim"]["isDead"].get<bool>());
        EXPECT_TRUE(victims[id]["Victim"]["gameIsOver"].get<bool>());
    }
    EXPECT_TRUE(victims[4]["RotateOnSelfBehaviour"]["isStopped"].get<bool>());
    EXPECT_TRUE(victims[2]["RotateOnSelfBehaviour"]["isSuspicious"].get<bool>());
    for (int id : {0, 1}) {
        const auto& tasks = victims[id]["DoTasksBehaviour"];
        EXPECT_TRUE(tasks.contains("isDoingTask"));
        EXPECT_TRUE(tasks["isStopped"].get<bool>());
    }
}
