/*
 * Plays scripted input through a running engine and checks what a behaviour sees of it, then
 * checks how malformed scripts are refused. A timeline goes from JSON through Parse to the
 * InputSystem, and Clicker writes down what arrives as short strings, so one comparison covers
 * frame, order and coordinates. The refusal tests run no frames: they read the text of the
 * ContentError thrown by Parse or Load.
 */
#include <gtest/gtest.h>

#include "engine/core/InputTimeline.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using json = nlohmann::json;

namespace {

class Clicker : public engine::Behaviour {
    ENGINE_TYPE(Clicker, engine::Behaviour)
public:
    std::vector<std::string> seen;
    // The touch is written before the key, which is why frame 3 gives "3:2@320" and then "H". A
    // held pointer is recorded in each frame it is down, not just when an event arrives.
    void Update() override {
        if (engine::Input::touchCount() > 0) {
            const engine::Touch& t = engine::Input::GetTouch(0);
            seen.push_back(std::to_string(engine::Time::frameCount()) + ":" +
                           std::to_string(int(t.phase)) + "@" + std::to_string(int(t.position.y)));
        }
        if (engine::Input::GetKeyDown(engine::KeyCode::H)) seen.push_back("H");
    }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

}  // namespace

class Timeline : public ::testing::Test, public EngineFixture {};

TEST_F(Timeline, EventsReachBehavioursInTheirFramesWithScreenCoordinatesFromTheBottom) {
    // The expected y values depend on this height.
    engine::Screen::SetSize(1080, 1920);
    auto& e = Start();
    auto* clicker = engine::GameObject::Create("C")->AddComponent<Clicker>();
    e.GetSystem<engine::InputSystem>()->SetTimeline(engine::InputTimeline::Parse(
        {{"events",
          {{{"frame", 2}, {"type", "pointer_down"}, {"x", 540}, {"y", 1600}},
           {{"t", 3.0 / 60}, {"type", "key_down"}, {"key", "H"}},
           {{"frame", 4}, {"type", "pointer_up"}, {"x", 540}, {"y", 1600}},
           {{"frame", 5}, {"type", "focus"}, {"value", false}}}}},
        "timeline.json"));
    // Six frames take in the last event, at frame 5. No touch is left by then, so that frame adds
    // only "blur".
    e.RunFrames(6);
    // Began (0) in frame 2 at y = 1920 - 1600; the key in frame 3 (t = 3/60 s); Ended (3) in
    // frame 4.
    EXPECT_EQ(clicker->seen,
              (std::vector<std::string>{"2:0@320", "3:2@320", "H", "4:3@320", "blur"}));
}

TEST_F(Timeline, BrokenTimelinesNameTheEventAndTheProblem) {
    // Each document is broken in one place, and the text beside it must occur in the error. Some
    // numbers are chosen so that a narrowing conversion would hide the mistake: 1LL << 32 cut to
    // 32 bits becomes 0, a valid pointer id, and 1e39 fits a double but is above the largest
    // float, about 3.4e38.
    const std::pair<json, std::string> cases[] = {
        {json::array(), "timeline.json: at /: expected a timeline"},
        {{{"events", {{{"type", "pointer_down"}, {"x", 1}, {"y", 1}}}}},
         "at /events/0: an event needs a \"frame\" or a \"t\""},
        {{{"events", {{{"frame", 1}, {"type", "tap"}}}}},
         "at /events/0/type: expected pointer_down"},
        {{{"events", {{{"frame", 1}, {"type", "key_down"}, {"key", "Ctrl"}}}}},
         "at /events/0/key: expected a key name"},
        {{{"events", {{{"frame", 1}, {"type", "pointer_up"}, {"x", 1}}}}},
         "at /events/0/y: expected a pixel coordinate"},
        // Negative ids are reserved: -1 is the joystick's "no finger".
        {{{"events", {{{"frame", 1}, {"type", "pointer_down"}, {"x", 1}, {"y", 1}, {"id", -1}}}}},
         "at /events/0/id: expected a pointer id of 0 (the mouse) or more"},
        {{{"events",
           {{{"frame", 1}, {"type", "pointer_down"}, {"x", 1}, {"y", 1}, {"id", 1LL << 32}}}}},
         "at /events/0/id: expected a pointer id"},
        // 2^32 + 10 must not wrap to frame 10.
        {{{"events", {{{"frame", 4294967306LL}, {"type", "focus"}, {"value", true}}}}},
         "at /events/0/frame: expected a frame number from 0 to 2147483647"},
        {{{"events", {{{"t", 1e300}, {"type", "focus"}, {"value", true}}}}},
         "at /events/0/t: expected seconds from 0 to 1e9"},
        {{{"events", {{{"frame", 1}, {"type", "pointer_up"}, {"x", 1e39}, {"y", 1}}}}},
         "at /events/0/x: expected a number in the range of float"},
        {{{"events", {{{"frame", 1}, {"type", 7}}}}}, "at /events/0/type: expected an event type"},
    };
    for (const auto& [doc, expected] : cases) {
        // Stays in place when Parse throws nothing, so an accepted document fails the search below
        // and shows up as "(parsed)".
        std::string message = "(parsed)";
        try {
            engine::InputTimeline::Parse(doc, "timeline.json");
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

TEST(TimelineDepth, ADeeplyNestedValueIsRefusedNotWalked) {
    engine::test::TempFolder dir;
    std::string text = R"({"events": [{"frame": 1, "type": "focus", "value": )";
    // The closing brackets match the opening ones and "}]}" ends the event, the list and the
    // document, so depth is the only thing wrong with the text.
    text += std::string(200000, '[') + std::string(200000, ']') + "}]}";
    engine::test::WriteBytes(dir.path() / "deep.json", text);
    try {
        engine::InputTimeline::Load(dir.path() / "deep.json");
        ADD_FAILURE() << "a 200,000-deep timeline was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("deep.json: at /: the document nests"),
                  std::string::npos)
            << e.what();
    }
}
