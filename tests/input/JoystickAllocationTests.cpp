// Steering writes the joystick's record into the data bank every frame a finger moves; the game
// allocates nothing per steady-state frame, so neither may that write (nor the asset's mirror of it
// into the generic-object table, which boxes the record).

#include <gtest/gtest.h>

#include "databank/core/BoxedValue.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryCounters.h"
#include "input/JoystickData.h"
#include "input/VirtualInputModule.h"

using OrvoGames::Internal::DataBank::BoxedValue;
using OrvoGames::Internal::DataBank::DataProvider;
using OrvoGames::Internal::VirtualInput::JoystickData;
using OrvoGames::Internal::VirtualInput::JoystickInput;

TEST(JoystickAllocations, AChangingWriteOfTheRecordAllocatesNothing) {
    engine::Log::SetEcho(false);
    OrvoGames::Internal::VirtualInput::RegisterVirtualInputModule();
    engine::Engine e({});
    auto* data = engine::Resources::Load<JoystickData>("data/JoystickData");
    ASSERT_NE(data, nullptr);
    JoystickInput record = data->Value();
    record.active = true;
    data->SetValue(record);  // the generic table's entry exists from here on
    const auto before = engine::MemoryCounters::allocationCount();
    for (int frame = 1; frame <= 60; ++frame) {
        record.joystick = engine::Vector2(float(frame) / 60.0f, 0);
        data->SetValue(record);
    }
    EXPECT_EQ(engine::MemoryCounters::allocationCount() - before, 0u);
    // The mirror did run: the boxed copy follows the record.
    const BoxedValue& boxed = DataProvider<BoxedValue>::values().at(data->Key());
    EXPECT_TRUE(boxed.isInline());
    EXPECT_TRUE(boxed.Get<JoystickInput>() == record);
    engine::Log::SetEcho(true);
}

TEST(BoxedValues, CopyMoveAndAssignKeepTheValueWhereverItLives) {
    const std::string longText(200, 'x');  // a string's own buffer is on the heap either way
    struct Big {
        char bytes[100] = {};
        bool operator==(const Big& o) const { return bytes[0] == o.bytes[0]; }
    };
    Big big;
    big.bytes[0] = 'b';
    BoxedValue a = BoxedValue::Of(big);
    EXPECT_FALSE(a.isInline());
    BoxedValue b = a;             // copy of a heap value
    BoxedValue c = std::move(a);  // the pointer changes hands
    EXPECT_FALSE(a.hasValue());
    EXPECT_EQ(b, c);
    c = BoxedValue::Of(longText);  // a different type replaces the heap value
    EXPECT_EQ(c.Get<std::string>(), longText);
    b = c;
    EXPECT_EQ(b.ToString(), longText);
    b = BoxedValue::Of(std::string("short"));  // same type: assigned in place
    EXPECT_EQ(b.ToString(), "short");
    EXPECT_THROW(b.Get<int>(), std::bad_any_cast);
    EXPECT_EQ(b.As<int>(), nullptr);
    b = BoxedValue();
    EXPECT_FALSE(b.hasValue());
}
