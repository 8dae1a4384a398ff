/*
 * Hands word lists straight to the parser, without starting the game. One test reads back the
 * values of accepted flags, including the defaults of flags whose value may be left out. The other
 * walks a table of rejected lists, each paired with a piece of the message the error must contain.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using crewfall::CommandLine;
using crewfall::UsageError;

TEST(CommandLine, ReadsEveryFlag) {
    CommandLine c = CommandLine::Parse({"--headless", "--frames", "120", "--seed", "7",
                                        "--fixed-dt", "--snapshot", "s.json", "--events", "e.jsonl",
                                        "--data-dir", "d", "--input", "in.json"});
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.seed, 7u);
    // Another flag follows --fixed-dt in the list above, so it takes its default step of 1/60; a
    // number after it replaces that default, as with 0.02 below.
    EXPECT_FLOAT_EQ(*c.fixedDt, 1.0f / 60.0f);
    EXPECT_EQ(c.snapshotFile, "s.json");
    EXPECT_EQ(c.eventsFile, "e.jsonl");
    EXPECT_EQ(c.dataDir, "d");
    EXPECT_EQ(c.inputFile, "in.json");
    EXPECT_FLOAT_EQ(*CommandLine::Parse({"--fixed-dt", "0.02"}).fixedDt, 0.02f);
    EXPECT_DOUBLE_EQ(*CommandLine::Parse({"--seconds", "2.5"}).seconds, 2.5);
    const CommandLine bot = CommandLine::Parse({"--bot", "--level", "3"});
    // As with --fixed-dt, a flag right after --bot leaves it at its default, planner.
    EXPECT_EQ(bot.bot, "planner");
    EXPECT_EQ(bot.level, 3);
    EXPECT_EQ(CommandLine::Parse({"--bot", "naive"}).bot, "naive");
    EXPECT_TRUE(CommandLine::Parse({}).bot.empty());
}

TEST(CommandLine, RejectsWrongFlagsWithTheirName) {
    // In the last of the frame count cases, 3e6 seconds at 0.001 seconds a step come to 3e9
    // frames, above 2147483647, the largest 32-bit signed number.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fast"}, "unknown flag \"--fast\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames expects a whole number"},
        {{"--frames", "12x"}, "--frames expects a whole number"},
        {{"--seconds", "0"}, "--seconds expects a positive number"},
        {{"--snapshot", "--headless"}, "--snapshot needs a value"},
        {{"--frames", "1", "--seconds", "1"}, "not both"},
        // Positive as a double, but 0 or infinite as the float the step is kept in.
        {{"--fixed-dt", "1e-50"}, "--fixed-dt expects a step a float can hold"},
        {{"--fixed-dt", "1e39"}, "--fixed-dt expects a step a float can hold"},
        // More frames than the run's counter holds.
        {{"--seconds", "1e9"}, "asks for more frames than a run can count"},
        {{"--seconds", "1e300"}, "asks for more frames than a run can count"},
        {{"--fixed-dt", "0.001", "--seconds", "3e6"}, "asks for more frames"},
        // An empty folder would silently mean the default one.
        {{"--content", ""}, "--content expects a folder, got an empty value"},
        {{"--data-dir", ""}, "--data-dir expects a folder, got an empty value"},
        {{"--level", "0"}, "--level expects a whole number of at least 1"},
        {{"--bot", "clever"}, "--bot expects planner or naive, got \"clever\""},
        {{"--bot", "--input", "in.json"}, "give --bot or --input, not both"},
    };
    for (const auto& [args, expected] : cases) {
        try {
            CommandLine::Parse(args);
            // Reached only if Parse did not throw. ADD_FAILURE lets the loop go on to the other
            // cases, and args[0] needs each case to hold at least one word.
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}
