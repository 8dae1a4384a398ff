/*
 * Feeds made-up pointer and key events to the input state and checks what a game would read in
 * each frame. Events are queued with Enqueue and take effect at the next BeginFrame, so each test
 * alternates the two and reads phases, buttons and keys in between. The state is shared by the
 * whole process, which is why the fixture resets it before and after each test.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

InputEvent Pointer(InputEvent::Type type, float x, float y, int id = 0) {
    InputEvent e;
    e.type = type;
    e.position = Vector2(x, y);
    e.pointerId = id;
    return e;
}

InputEvent Key(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, ATouchBeginsMovesStaysEndsAndIsGone) {
    using T = InputEvent::Type;
    // Pointer 0 also acts as mouse button 0, so both views of the same press are checked side by
    // side.
    Input::Enqueue(Pointer(T::PointerDown, 10, 20));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::Enqueue(Pointer(T::PointerMove, 15, 20));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A frame without events turns the moved touch stationary, though the pointer is still down.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Enqueue(Pointer(T::PointerUp, 15, 25));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays readable for one frame and is dropped at the next, after which its
    // index is out of range.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// Pointer 3 goes down and up within one frame. Its release is held back, with its position (2, 2),
// until the following frame, so the game sees Began first and then Ended.
TEST_F(InputTest, AReleaseInThePressFrameWaitsSoThePressIsSeen) {
    using T = InputEvent::Type;
    Input::Enqueue(Pointer(T::PointerDown, 1, 1, 3));
    Input::Enqueue(Pointer(T::PointerUp, 2, 2, 3));
    Input::Enqueue(Pointer(T::PointerDown, 5, 5, 4));
    Input::BeginFrame();
    // Touches are indexed in the order they went down, not by pointer id: index 0 is pointer 3 and
    // index 1 is pointer 4.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButton(0));  // pointer 0 never went down
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(2, 2));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysGoDownAreHeldAndGoUp) {
    using T = InputEvent::Type;
    Input::Enqueue(Key(T::KeyDown, KeyCode::LeftCtrl));
    Input::Enqueue(Key(T::KeyDown, KeyCode::G));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::G));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftCtrl));
    Input::Enqueue(Key(T::KeyDown, KeyCode::G));  // a repeat is not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::G));
    EXPECT_TRUE(Input::GetKey(KeyCode::G));
    Input::Enqueue(Key(T::KeyUp, KeyCode::G));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::G));
    EXPECT_FALSE(Input::GetKey(KeyCode::G));
    // Names must match exactly: "LeftCtrl" is a key, while "Ctrl" gives no value.
    EXPECT_EQ(KeyFromName("LeftCtrl"), KeyCode::LeftCtrl);
    EXPECT_EQ(KeyName(KeyCode::Alpha3), "Alpha3");
    EXPECT_FALSE(KeyFromName("Ctrl").has_value());
}

}  // namespace
}  // namespace engine
