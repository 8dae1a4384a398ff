/*
 * Loads the game's joystick asset through the engine, checks the values it ships with, then writes
 * a changed record back and reads it again.
 */
#include <gtest/gtest.h>

#include "databank/DataBankProxy.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "input/JoystickData.h"
#include "input/VirtualInputModule.h"

using OrvoGames::Internal::VirtualInput::JoystickData;
using OrvoGames::Internal::VirtualInput::JoystickInput;

TEST(JoystickData, TheGamesAssetStartsWithItsDesignerRecordAndStoresChanges) {
    engine::Log::SetEcho(false);
    OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
    engine::Engine e({});
    auto* data = engine::Resources::Load<JoystickData>("data/JoystickData");
    ASSERT_NE(data, nullptr);
    JoystickInput record = data->Value();
    EXPECT_EQ(record.radius, 180);
    EXPECT_LT(record.orientationAngle, 0);  // a two-axis stick
    EXPECT_FALSE(record.active);
    record.joystick = engine::Vector2(0.5f, 0);
    record.active = true;
    // Value() filled a local record, so the edits above reach the asset only through this call.
    data->SetValue(record);
    EXPECT_TRUE(data->Value() == record);
    // With radius 180, a touch 100 units out is inside, while one at exactly 180 is outside.
    EXPECT_TRUE(record.IsTouchInRadius(engine::Vector2(100, 0)));
    EXPECT_FALSE(record.IsTouchInRadius(engine::Vector2(180, 0)));
    engine::Log::SetEcho(true);
}
