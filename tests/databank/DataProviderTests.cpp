/*
 * Checks the value side of the bank: storing and reading through DataProvider, when a write
 * notifies, how keys compare, and how BoxedValue compares and formats. A write goes through a key
 * into the table of its value type and, if the value changed, on to the handlers registered for
 * that key. Tests that touch those process-wide tables use the DataBankTest fixture, which empties
 * them before and after; the DataKey and BoxedValue tests need no tables and stand alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "databank/core/BoxedValue.h"
#include "databank/core/DataProvider.h"
#include "engine/math/Vector3.h"
#include "tests/databank/DataBankTestSupport.h"

using namespace databank_test;
using OrvoGames::Internal::DataBank::BoxedValue;
using OrvoGames::Internal::DataBank::DataKey;
using OrvoGames::Internal::DataBank::DataProvider;
using OrvoGames::Internal::DataBank::Handler;

TEST_F(DataBankTest, AWriteNotifiesOnlyWhenItChangesTheValue) {
    Recorder hud{"hud"};
    DataProvider<int>::RegisterOnValueChange("Coins", Handler<int>(&hud, &Recorder::TakeInt));
    DataProvider<int>::SetValue("Coins", 40);  // a first write always notifies
    DataProvider<int>::SetValue("Coins", 40);  // equal: nobody is told
    EXPECT_EQ(hud.ints, (std::vector<int>{40}));
    DataProvider<int>::SetValue("Coins", -1);
    // The comparison is with the stored value, not with earlier ones: going from -1 back to 40 is
    // a change and notifies a third time.
    DataProvider<int>::SetValue("Coins", 40);
    EXPECT_EQ(hud.ints, (std::vector<int>{40, -1, 40}));
    EXPECT_EQ(DataProvider<int>::GetValue("Coins"), 40);
}

TEST_F(DataBankTest, TheSameHandlerRegisteredTwiceIsCalledOnceAndRemovedByOneUnregister) {
    Recorder hud{"hud"};
    DataProvider<int>::RegisterOnValueChange("Coins", Handler<int>(&hud, &Recorder::TakeInt));
    DataProvider<int>::RegisterOnValueChange("Coins", Handler<int>(&hud, &Recorder::TakeInt));
    DataProvider<int>::SetValue("Coins", 1);
    EXPECT_EQ(hud.calls, 1);
    // The handler passed here is a new one; it finds the registered one by equality of target and
    // method.
    DataProvider<int>::UnregisterOnValueChange("Coins", Handler<int>(&hud, &Recorder::TakeInt));
    DataProvider<int>::SetValue("Coins", 2);
    EXPECT_EQ(hud.calls, 1);
}

TEST_F(DataBankTest, AMissingKeyFailsWithTheMapsErrorNamingTheKey) {
    // Caught by hand because the message matters: it must name both the key and the value type.
    try {
        DataProvider<int>::GetValue("NoSuchKey");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"NoSuchKey\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("int"), std::string::npos) << e.what();
    }
    // Starts at 7 so that the failed lookup is seen to overwrite the output with 0 and not leave
    // it alone.
    int value = 7;
    EXPECT_FALSE(DataProvider<int>::TryGetValue("NoSuchKey", value));
    EXPECT_EQ(value, 0);
    DataProvider<int>::SetValue("NoSuchKey", 3);
    EXPECT_TRUE(DataProvider<int>::TryGetValue("NoSuchKey", value));
    EXPECT_EQ(value, 3);
}

// Values of different types live in different tables, even under one key text.
TEST_F(DataBankTest, EachValueTypeHasItsOwnTable) {
    DataProvider<int>::SetValue("Shared", 1);
    DataProvider<std::string>::SetValue("Shared", "one");
    EXPECT_EQ(DataProvider<int>::GetValue("Shared"), 1);
    EXPECT_EQ(DataProvider<std::string>::GetValue("Shared"), "one");
    // The int and string entries of the same name do not help a float lookup, which fails like any
    // missing key.
    EXPECT_THROW(DataProvider<float>::GetValue("Shared"), std::out_of_range);
}

TEST_F(DataBankTest, AFailingHandlerLeavesTheValueStoredAndStopsLaterHandlers) {
    Recorder failing{"failing"}, later{"later"};
    // Registered first, so it throws before the second handler's turn. The value is stored before
    // handlers run, which is why 5 can be read afterwards.
    DataProvider<int>::RegisterOnValueChange("Coins", Handler<int>(&failing, &Recorder::FailInt));
    DataProvider<int>::RegisterOnValueChange("Coins", Handler<int>(&later, &Recorder::TakeInt));
    EXPECT_THROW(DataProvider<int>::SetValue("Coins", 5), std::runtime_error);
    EXPECT_EQ(DataProvider<int>::GetValue("Coins"), 5);
    EXPECT_TRUE(later.ints.empty());
}

// Text keys compare by content; an object key only by identity, never by the object's name.
TEST(DataKey, TextsCompareByContentObjectsByIdentity) {
    // Put together at run time, so its characters lie elsewhere than the literal's and a
    // comparison of addresses would fail. Equal keys must also hash alike to be found in a hashed
    // table.
    const std::string built = std::string("Coins") + "Amount";
    EXPECT_EQ(DataKey(built), DataKey("CoinsAmount"));
    EXPECT_EQ(DataKey(built).Hash(), DataKey("CoinsAmount").Hash());
    engine::Object a, b;
    // Both objects carry the very text of the key, so a comparison that fell back on names would
    // make the keys below equal.
    a.SetName("CoinsAmount");
    b.SetName("CoinsAmount");
    EXPECT_NE(DataKey::Of(a), DataKey("CoinsAmount"));
    EXPECT_NE(DataKey::Of(a), DataKey::Of(b));
    EXPECT_EQ(DataKey::Of(a), DataKey::Of(a));
}

// Change detection is exact: a value moving in tiny steps is still stored, and NaN rewritten is no
// change.
TEST_F(DataBankTest, ChangeDetectionIsExactValueEquality) {
    const engine::Vector3 start(1, 2, 3);
    DataProvider<engine::Vector3>::SetValue("Pos", start);
    // Near 3 neighbouring floats lie about 0.00000024 apart, so this z is some four steps away:
    // different exactly, yet equal under a usual tolerance.
    DataProvider<engine::Vector3>::SetValue("Pos", engine::Vector3(1, 2, 3.000001f));
    EXPECT_EQ(DataProvider<engine::Vector3>::GetValue("Pos").z, 3.000001f);

    int notified = 0;
    struct Count {
        int* n;
        void On(float) { ++*n; }
    } count{&notified};
    DataProvider<float>::RegisterOnValueChange("F", Handler<float>(&count, &Count::On));
    DataProvider<float>::SetValue("F", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself under ==, so a plain comparison would notify again here; the one
    // expected call comes from the first write.
    DataProvider<float>::SetValue("F", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(notified, 1);
}

TEST(BoxedValue, ComparesByTypeAndValueAndFormats) {
    EXPECT_EQ(BoxedValue::Of(3), BoxedValue::Of(3));
    EXPECT_FALSE(BoxedValue::Of(3) == BoxedValue::Of(4));
    // The numbers are equal but the held types differ, and the type is compared as well.
    EXPECT_FALSE(BoxedValue::Of(3) == BoxedValue::Of(3.0f));
    EXPECT_EQ(BoxedValue(), BoxedValue());
    EXPECT_EQ(BoxedValue::Of(12).Format("LEVEL {0}"), "LEVEL 12");
    EXPECT_EQ(BoxedValue::Of(2.5f).Format("{0:.2f}"), "2.50");
    EXPECT_EQ(BoxedValue::Of(std::string("hi")).Format("<{}>"), "<hi>");
    EXPECT_EQ(BoxedValue::Of(engine::Vector3(1, 0.5f, 0)).ToString(), "(1.00, 0.50, 0.00)");
    EXPECT_EQ(BoxedValue::Of(true).ToString(), "true");
    // The boxed value is argument 0, the sole one, so index 1 is out of range.
    EXPECT_THROW(BoxedValue::Of(1).Format("{1}"), fmt::format_error);
    // The requested type must match exactly; an int is not converted to float.
    EXPECT_THROW(BoxedValue::Of(1).Get<float>(), std::bad_any_cast);
}
