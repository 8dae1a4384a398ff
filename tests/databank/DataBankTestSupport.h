#pragma once
// Shared by the data-bank tests: a fixture that starts each test from an empty bank, a plain
// handler target that records its calls, and a small reflected component for handler lists in scene
// files.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "databank/DataBankModule.h"
#include "databank/core/DataBankTables.h"
#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TempFolder.h"

namespace databank_test {

// Every test of the bank starts and ends with empty tables: the tables are process-wide.
class DataBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }
    void TearDown() override { OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests(); }
};

// A plain handler target: each method appends what it was called with to a shared journal, so tests
// can check the order of calls across several recorders.
struct Recorder {
    explicit Recorder(std::string name_ = "", std::vector<std::string>* journal_ = nullptr)
        : name(std::move(name_)), journal(journal_) {}

    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::vector<int> ints;
    int calls = 0;

    void Call() {
        ++calls;
        if (journal) journal->push_back(name);
    }
    void TakeInt(int v) {
        ++calls;
        ints.push_back(v);
        if (journal) journal->push_back(name + ":" + std::to_string(v));
    }
    void Fail() { throw std::runtime_error("handler " + name + " failed"); }
    void FailInt(int) { Fail(); }
};

// A component for handler lists bound in content files.
class Receiver : public engine::Component {
    ENGINE_TYPE(Receiver, engine::Component)
public:
    int hits = 0;
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::vector<bool> bools;

    void Hit() { ++hits; }
    void TakeInt(int v) { ints.push_back(v); }
    void TakeText(std::string v) { texts.push_back(std::move(v)); }
    void TakeBool(bool v) { bools.push_back(v); }

    static void Reflect(engine::TypeBuilder<Receiver>& t) {
        t.Method("Hit", &Receiver::Hit);
        t.Method("TakeInt", &Receiver::TakeInt);
        t.Method("TakeText", &Receiver::TakeText);
        t.Method("TakeBool", &Receiver::TakeBool);
    }
};

inline void RegisterTestModule() {
    engine::TypeRegistry::Instance().Register("DataBankTests", "1.0.0", [](engine::CodeModule& m) {
        m.Add<Receiver>("databank_test::Receiver");
    });
}

// Writes a content file (folders made as needed).
inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    engine::test::WriteBytes(file, text);
}

inline std::string IntAsset(int editorValue, bool useNameAsKey = true) {
    return R"({"type": "IntScriptableData", "fields": {"m_editorValue": )" +
           std::to_string(editorValue) + R"(, "UseNameAsKey": )" +
           (useNameAsKey ? "true" : "false") + "}}";
}

inline const std::string kEventAsset = R"({"type": "ScriptableEvent"})";

// Collects the errors logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        id_ = engine::Log::AddListener([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
        });
    }
    ~ErrorLog() { engine::Log::RemoveListener(id_); }
    std::vector<std::string> errors;

private:
    int id_;
};

}  // namespace databank_test
