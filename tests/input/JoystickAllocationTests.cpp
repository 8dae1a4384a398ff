// Steering writes the joystick's record into the data bank every frame a finger moves; the game
// allocates nothing per steady-state frame, so neither may that write (nor the asset's mirror of it
// into the generic-object table, which boxes the record).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "databank/core/BoxedValue.h"
#include "databank/core/DataProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Log.h"
#include "input/JoystickData.h"
#include "input/VirtualInputModule.h"

// GCC takes the free() below for a mismatch once it inlines an allocator; it is the pair of the
// malloc() above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocation functions, for this test executable only.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    const long before = g_allocations.load();
    for (int frame = 1; frame <= 60; ++frame) {
        record.joystick = engine::Vector2(float(frame) / 60.0f, 0);
        data->SetValue(record);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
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
