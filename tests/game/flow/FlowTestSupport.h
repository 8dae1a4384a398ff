#pragma once
// Shared by the game-flow tests: an empty data bank and a temporary persistent store per test.

#include <gtest/gtest.h>

#include <memory>

#include "databank/DataBankModule.h"
#include "databank/core/DataBankTables.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GameFlowModule.h"
#include "tests/support/TempFolder.h"

namespace flow_test {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        OrvoGames::Internal::DataBank::RegisterDataBankModule();
        RegisterGameFlowModule();
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
        store_ = engine::PersistentStore::Open(folder_.path() / "store.db");
        engine::PlayerPrefs::SetStore(store_.get());
    }
    void TearDown() override {
        engine::PlayerPrefs::SetStore(nullptr);
        OrvoGames::Internal::DataBank::DataBankTables::ClearAllForTests();
    }

    engine::test::TempFolder folder_;
    std::unique_ptr<engine::PersistentStore> store_;
};

// A plain subscriber that records the values it is told, and can look into the store meanwhile.
struct IntLog {
    std::vector<int> values;
    void Take(int v) { values.push_back(v); }
};

}  // namespace flow_test
