// Touches from a real screen: SDL's finger ids are arbitrary 64-bit values and must become pointer
// ids that are neither the mouse's (0) nor the reserved negatives (-1 is "no finger"), distinct
// while the fingers are down.

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "engine/platform/FingerIds.h"
#include "engine/platform/Input.h"
#include "engine/render/SdlInputEvents.h"

namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

TEST(SdlInputEvents, FingerIdsNeverMeetTheMouseOrTheNoFingerMarker) {
    engine::Input::Reset();
    // Each of these gave 0 or a negative id, or two fingers the same one, as 1 + id % 1000.
    const SDL_FingerID fingers[] = {-1, -1001, 1000, 2000, -(1LL << 62), 999};
    for (SDL_FingerID f : fingers)
        engine::EnqueueSdlInput(Finger(SDL_FINGERDOWN, f), 100, 100, 100, 100);
    engine::Input::BeginFrame();
    std::set<int> ids;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        ids.insert(engine::Input::GetTouch(i).fingerId);
    EXPECT_EQ(ids.size(), std::size(fingers));
    EXPECT_GE(*ids.begin(), 1);
    for (SDL_FingerID f : fingers)
        engine::EnqueueSdlInput(Finger(SDL_FINGERUP, f), 100, 100, 100, 100);
    engine::Input::BeginFrame();
    engine::Input::BeginFrame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    engine::Input::Reset();
}

TEST(FingerIds, IdsAreTheSmallestFreeOnesAndStayWhileTheFingerIsDown) {
    engine::FingerIds ids;
    EXPECT_EQ(ids.Down(-7), 1);
    EXPECT_EQ(ids.Down(1LL << 40), 2);
    EXPECT_EQ(ids.Move(-7), 1);
    EXPECT_EQ(ids.Down(-7), 1);  // a press seen twice keeps its id
    EXPECT_EQ(ids.Up(-7), 1);
    EXPECT_EQ(ids.Move(0), 1);  // a move without a press takes the free id
    EXPECT_EQ(ids.Down(5), 3);
    EXPECT_EQ(ids.Up(99), 4);  // a lift without a press: an unused id, held by nobody after
    EXPECT_EQ(ids.held(), 3u);
    ids.Clear();
    EXPECT_EQ(ids.Down(5), 1);
}

}  // namespace
