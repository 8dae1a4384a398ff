// The victims' test scene played from outside: the impostor walks into a turning victim's cone and
// the events log tells what the victims did.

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
