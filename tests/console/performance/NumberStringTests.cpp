// The overlay's number tables: shared texts inside the prepared ranges (the callers' ranges:
// integers -80 to 16386, one-decimal values 0.0 to 100.0), formatting outside them, tables that
// only grow, and Dispose.

#include <gtest/gtest.h>

#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_IntString.h"

namespace {

using OrvoGames::OrvoConsole::Performance::Performance_FloatString;
using OrvoGames::OrvoConsole::Performance::Performance_IntString;

// The number tables are static, so every test in the process shares them. Emptying them around
// each test stops one test's ranges from deciding another's results.
class NumberStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        Performance_IntString::Dispose();
        Performance_FloatString::Dispose();
    }
    // Clearing again on the way out leaves no tables for whatever test runs next in the same
    // process.
    void TearDown() override { SetUp(); }
};

TEST_F(NumberStringTest, IntegerTablesServeSharedTextsAndFormatOutsideThem) {
    // The prepared range is the union of the calls: 0 to 2000, then 0 to 16386, then -80 to 16386.
    // The order must not matter to a caller, since each module asks only for its own range.
    Performance_IntString::Init(0, 2000);   // the FPS text
    Performance_IntString::Init(0, 16386);  // the RAM text
    Performance_IntString::Init(-80, 0);    // the audio text
    EXPECT_EQ(Performance_IntString::MinValue(), -80);
    EXPECT_EQ(Performance_IntString::MaxValue(), 16386);

    const std::string& twoThousand = Performance_IntString::ToStringNonAlloc(2000);
    EXPECT_EQ(twoThousand, "2000");
    // Comparing addresses, not characters, shows that a second lookup returns the same string
    // object and builds nothing.
    EXPECT_EQ(&twoThousand, &Performance_IntString::ToStringNonAlloc(2000)) << "one shared text";
    EXPECT_NE(&twoThousand, &Performance_IntString::ToStringNonAlloc(1999));

    struct Case {
        int value;
        const char* text;
        bool fromTable;
    };
    // Both ends of the range and the values just past them are covered. The last value is the
    // smallest int, written as a subtraction because 2147483648 does not fit in an int.
    const Case cases[] = {{0, "0", true},
                          {16386, "16386", true},
                          {-80, "-80", true},
                          {-1, "-1", true},
                          {16387, "16387", false},
                          {-81, "-81", false},
                          {-2147483647 - 1, "-2147483648", false}};
    // 99999 lies outside the tables, so this reference is to the scratch text. Each later
    // formatted value overwrites it, so below only its address is used, not its content.
    const std::string& scratch = Performance_IntString::ToStringNonAlloc(99999);
    for (const Case& c : cases) {
        const std::string& text = Performance_IntString::ToStringNonAlloc(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_EQ(&text == &scratch, !c.fromTable) << c.value;
    }
}

TEST_F(NumberStringTest, IntegerTablesOnlyGrowAndDisposeEmptiesThem) {
    Performance_IntString::Init(-80, 0);
    EXPECT_EQ(Performance_IntString::MaxValue(), 0) << "a positive table holding only 0";
    EXPECT_EQ(Performance_IntString::MinValue(), -80);
    Performance_IntString::Init(0, 16386);
    // The address is kept to show that a smaller Init neither rebuilds nor moves the entries.
    // Callers may still hold references to them.
    const std::string* before = &Performance_IntString::ToStringNonAlloc(100);
    Performance_IntString::Init(-10, 2000);  // inside what is there: nothing changes
    EXPECT_EQ(before, &Performance_IntString::ToStringNonAlloc(100));
    EXPECT_EQ(Performance_IntString::MinValue(), -80);

    Performance_IntString::Dispose();
    // A minimum of 0 with a maximum of -1 is the empty range: no value passes both bounds, so
    // every lookup is formatted.
    EXPECT_EQ(Performance_IntString::MinValue(), 0);
    EXPECT_EQ(Performance_IntString::MaxValue(), -1);
    const std::string& a = Performance_IntString::ToStringNonAlloc(5);
    // The text has to be checked before the next lookup, because formatting 6 reuses the string
    // that a refers to.
    EXPECT_EQ(a, "5");
    EXPECT_EQ(&a, &Performance_IntString::ToStringNonAlloc(6)) << "formatted into the scratch text";
}

TEST_F(NumberStringTest, OneDecimalTablesTruncateWhileFormattingRounds) {
    Performance_FloatString::Init(0, 100);
    EXPECT_FLOAT_EQ(Performance_FloatString::MaxValue(), 100.0f);
    EXPECT_FLOAT_EQ(Performance_FloatString::MinValue(), 0.0f);
    struct Case {
        float value;
        const char* text;
    };
    // A table lookup cuts the value to whole tenths: 16.666 becomes index 166 and reads 16.6.
    // 100.5 and 123.46 lie past the last entry, 100.0, and are formatted with rounding, so 123.46
    // reads 123.5.
    const Case cases[] = {{16.666f, "16.6"}, {12.37f, "12.3"},   {100.04f, "100.0"},
                          {100.5f, "100.5"}, {123.46f, "123.5"}, {0.0f, "0.0"},
                          {-0.5f, "-0.5"}};  // no negative table: formatted
    for (const Case& c : cases)
        EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(c.value, "0.0"), c.text) << c.value;
    // 16.6 and 16.69 both cut to index 166 and so share one string object.
    EXPECT_EQ(&Performance_FloatString::ToStringNonAlloc(16.6f, "0.0"),
              &Performance_FloatString::ToStringNonAlloc(16.69f, "0.0"));
}

TEST_F(NumberStringTest, NegativeOneDecimalValuesHaveEntriesOnlyFromMinusOneTenth) {
    Performance_FloatString::Init(-10, 0);
    EXPECT_FLOAT_EQ(Performance_FloatString::MinValue(), -10.0f);
    const std::string& scratch = Performance_FloatString::ToStringNonAlloc(500.0f, "0.0");
    const std::string& half = Performance_FloatString::ToStringNonAlloc(-0.5f, "0.0");
    EXPECT_EQ(half, "-0.5");
    EXPECT_NE(&half, &scratch);
    // -0.05 times ten is -0.5, which cuts to index 0. The positive entry there would lose the
    // sign, so the value goes to the formatter, which rounds it to -0.1.
    const std::string& tiny = Performance_FloatString::ToStringNonAlloc(-0.05f, "0.0");
    EXPECT_EQ(&tiny, &scratch) << "index 0 has no negative entry: formatted";
    EXPECT_EQ(tiny, "-0.1");
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-10.0f, "0.0"), "-10.0");
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-10.1f, "0.0"), "-10.1");  // formatted
}

TEST_F(NumberStringTest, IndexHelpersAndDispose) {
    // The index drops the sign as well as the fraction: -1.29 gives 12.9 tenths, then 12. The
    // caller has to pick the negative or positive table itself.
    EXPECT_EQ(Performance_FloatString::ToIndex(-1.29f), 12);
    EXPECT_FLOAT_EQ(Performance_FloatString::FromIndex(7), 0.7f);
    // The cut is towards zero; rounding down would give -3.
    EXPECT_EQ(Performance_FloatString::ToInt(-2.9f), -2);
    EXPECT_FLOAT_EQ(Performance_FloatString::ToFloat(3), 3.0f);
    Performance_FloatString::Init(0, 100);
    Performance_FloatString::Dispose();
    // An emptied table reports one step below zero, here a tenth, as the integer table reports -1.
    EXPECT_FLOAT_EQ(Performance_FloatString::MaxValue(), -0.1f);
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(2.5f), "2.5");
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(16.666f, "0.0"), "16.7") << "rounded";
}

}  // namespace
