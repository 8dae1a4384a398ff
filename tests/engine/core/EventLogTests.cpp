// The events log: each field kind written as its JSON type, the line's own fields first in key
// order, and nothing made on the heap while no file is open (game code writes events freely).

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::EventLog;

TEST(EventLog, EveryKindOfFieldIsWrittenAsItsJsonType) {
    engine::test::TempFolder folder;
    const auto file = folder.path() / "events.jsonl";
    EventLog::Open(file);
    const std::string path = "Level/Victims/Victim 1";
    EventLog::Write("sample", {{"int", -3},
                               {"unsigned", 7u},
                               {"float", 0.25f},
                               {"double", 1.5},
                               {"flag", true},
                               {"literal", "text"},
                               {"string", path},
                               {"view", std::string_view("seen")}});
    EventLog::Write("bare");
    EventLog::Close();

    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first,
              R"({"double":1.5,"flag":true,"float":0.25,"frame":0,"int":-3,"literal":"text",)"
              R"("string":"Level/Victims/Victim 1","time":0.0,"type":"sample","unsigned":7,)"
              R"("view":"seen"})");
    EXPECT_EQ(nlohmann::json::parse(second)["type"], "bare");
}

TEST(EventLog, WritingWithNoFileOpenAllocatesNothing) {
    ASSERT_FALSE(EventLog::isOpen());
    const std::string name = "Victim 2 (Green)";
    const std::uint64_t count = engine::MemoryCounters::allocationCount();
    EventLog::Write("task_started", {{"victim", 2}, {"station", 4}, {"name", name}});
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), count);
}

}  // namespace
