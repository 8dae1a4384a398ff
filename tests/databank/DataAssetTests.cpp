/*
 * Checks how data and event assets loaded from a content folder tie into the process-wide bank
 * tables. A test writes its asset files, starts an engine over that folder, loads an asset by
 * resource path, and then compares what the asset reports with what DataProvider or EventProvider
 * holds under the asset's name. The fixture owns both folder and engine, so a test can drop the
 * engine halfway and look at what the tables keep. The last tests cover DataBankProxy, which maps
 * the data assets and exists as a singleton component.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "databank/DataBankProxy.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/assets/Vector3ScriptableData.h"
#include "databank/core/BoxedValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "tests/databank/DataBankTestSupport.h"

using namespace databank_test;
using namespace OrvoGames::Internal::DataBank;

namespace {

// A content folder with resources below it, and the engine that reads it.
class AssetTest : public DataBankTest {
protected:
    // Files are written with their full ending but loaded without it:
    // "data/CoinsAmount.asset.json" here is "data/CoinsAmount" for Resources::Load.
    std::filesystem::path Resource(const std::string& relative) {
        return content_.path() / "resources" / relative;
    }
    // Call it once per test, after the files are written: a second call would construct the new
    // engine before the old one is destroyed.
    engine::Engine& StartEngine() {
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
        return *engine_;
    }
    void TearDown() override {
        // The engine goes first so that its assets take their mirrors out of the tables before the
        // base class clears them. Left to the destructor, that would happen after the clearing.
        engine_.reset();
        DataBankTest::TearDown();
    }

    // Declared before the engine, so it is destroyed after it and the folder outlives its reader.
    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(AssetTest, EnablingWritesTheEditorValueUnderTheAssetsName) {
    WriteFile(Resource("data/CoinsAmount.asset.json"), IntAsset(40));
    StartEngine();
    // Subscribes while the key has no value yet, so the write made by enabling the asset is
    // observed too.
    Recorder early{"early"};
    DataProvider<int>::RegisterOnValueChange("CoinsAmount",
                                             Handler<int>(&early, &Recorder::TakeInt));
    auto* coins = engine::Resources::Load<IntScriptableData>("data/CoinsAmount");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->KeyName(), "CoinsAmount");
    EXPECT_EQ(coins->Value(), 40);
    EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 40);
    EXPECT_EQ(early.ints, (std::vector<int>{40}));  // the enable is a write like any other

    // A write through the asset lands in the same table entry that the name reaches, which is why
    // both reads below give 41.
    coins->SetValue(41);
    EXPECT_EQ(DataProvider<int>::GetValue("CoinsAmount"), 41);
    int read = 0;
    EXPECT_TRUE(coins->TryGetValue(read));
    EXPECT_EQ(read, 41);
}

TEST_F(AssetTest, AnAssetWithoutNameAsKeyIsReachableOnlyThroughItself) {
    WriteFile(Resource("data/Secret.asset.json"), IntAsset(7, /*useNameAsKey=*/false));
    StartEngine();
    auto* secret = engine::Resources::Load<IntScriptableData>("data/Secret");
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->Value(), 7);
    // Without the name, the asset object itself is the key, so the text lookup below throws while
    // DataKey::Of finds the 7.
    EXPECT_TRUE(secret->Key().isObject());
    EXPECT_THROW(DataProvider<int>::GetValue("Secret"), std::out_of_range);
    EXPECT_EQ(DataProvider<int>::GetValue(DataKey::Of(*secret)), 7);
    // A text write under its name makes a separate entry and leaves the asset alone.
    DataProvider<int>::SetValue("Secret", 99);
    EXPECT_EQ(secret->Value(), 7);
}

// The mirror boxes every typed change into the generic-object table; that entry first exists after
// the first change following the enable.
TEST_F(AssetTest, RawSubscribersSeeTypedChangesThroughTheMirror) {
    WriteFile(Resource("data/Spot.asset.json"),
              R"({"type": "Vector3ScriptableData", "fields": {"m_editorValue": [1, 2, 3]}})");
    StartEngine();
    auto* spot = engine::Resources::Load<Vector3ScriptableData>("data/Spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->RawValue().Get<engine::Vector3>().z, 3.0f);
    EXPECT_EQ(DataProvider<BoxedValue>::values().count("Spot"), 0u);

    std::vector<std::string> seen;
    struct Raw {
        std::vector<std::string>* seen;
        void On(const BoxedValue& v) { seen->push_back(v.ToString()); }
    } raw{&seen};
    spot->AddOnRawValueChange(Handler<BoxedValue>(&raw, &Raw::On));
    spot->SetValue(engine::Vector3(0, 0, 1));
    // An equal second write is no change, so the journal below holds one text, not two.
    spot->SetValue(engine::Vector3(0, 0, 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"(0.00, 0.00, 1.00)"}));
    EXPECT_EQ(DataProvider<BoxedValue>::GetValue("Spot"), BoxedValue::Of(engine::Vector3(0, 0, 1)));
    // The handler points at a local that dies with the test body, while the tables live on until
    // TearDown.
    spot->RemoveOnRawValueChange(Handler<BoxedValue>(&raw, &Raw::On));
}

// When the engine unloads the asset its mirror leaves the bank; the values stay.
TEST_F(AssetTest, UnloadingAnAssetUnregistersItsMirror) {
    WriteFile(Resource("data/Lives.asset.json"), IntAsset(3));
    StartEngine();
    // The returned pointer is not needed: loading alone enables the asset and registers its
    // mirror, the one handler counted below.
    engine::Resources::Load<IntScriptableData>("data/Lives");
    EXPECT_EQ(EventProvider<int>::events().at("Lives").size(), 1u);
    engine_.reset();
    // at() would throw if the entry were gone, so this also shows that the emptied handler set
    // stays in the map.
    EXPECT_EQ(EventProvider<int>::events().at("Lives").size(), 0u);
    EXPECT_NO_THROW(DataProvider<int>::SetValue("Lives", 2));
    EXPECT_EQ(DataProvider<int>::GetValue("Lives"), 2);
}

TEST_F(AssetTest, AnEventAssetRaisesThePlainEventOfItsName) {
    WriteFile(Resource("events/OnPlayerWin.asset.json"), kEventAsset);
    StartEngine();
    auto* win = engine::Resources::Load<ScriptableEvent<>>("events/OnPlayerWin");
    ASSERT_NE(win, nullptr);
    Recorder byName{"byName"}, byAsset{"byAsset"};
    // One recorder subscribes by name and the other through the asset. Raising once from either
    // side must reach both, hence two calls each.
    EventProvider<>::RegisterEvent("OnPlayerWin", Handler<>(&byName, &Recorder::Call));
    win->AddOnInvoked(Handler<>(&byAsset, &Recorder::Call));
    win->Invoke();
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(byName.calls, 2);
    EXPECT_EQ(byAsset.calls, 2);
    // The name is the key even when the designer cleared UseNameAsKey.
    win->UseNameAsKey = false;
    win->Invoke();
    EXPECT_EQ(byName.calls, 3);
}

TEST_F(AssetTest, TheProxyLoadsAndMapsEveryDataAsset) {
    WriteFile(Resource("data/A.asset.json"), IntAsset(1));
    WriteFile(Resource("data/more/B.asset.json"), IntAsset(2));
    WriteFile(Resource("events/NotData.asset.json"), kEventAsset);
    StartEngine();
    // No proxy was placed, so asking for the instance creates one on an object named after the
    // full type.
    DataBankProxy* proxy = DataBankProxy::Instance();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->gameObject()->name(), "OrvoGames::Internal::DataBank::DataBankProxy");
    // A and B are mapped, including the one in a nested folder; the event asset is not counted.
    EXPECT_EQ(proxy->dataBankLinks().size(), 2u);
    EXPECT_EQ(DataProvider<int>::GetValue("A"), 1);
    EXPECT_EQ(DataProvider<int>::GetValue("B"), 2);
    EXPECT_EQ(DataBankProxy::Instance(), proxy);
}

// Two data assets of one name: the second fails the set-up (logged by the engine); those mapped
// before stay, and every asset was loaded and enabled regardless.
TEST_F(AssetTest, ADuplicateNameUnderDataFailsTheProxysSetUp) {
    WriteFile(Resource("data/a/Coins.asset.json"), IntAsset(1));
    WriteFile(Resource("data/b/Coins.asset.json"), IntAsset(2));
    WriteFile(Resource("data/c/Level.asset.json"), IntAsset(5));
    StartEngine();
    // Must be alive before AddComponent, because the set-up failure is logged during that call and
    // does not reach the test as an exception.
    ErrorLog log;
    auto* go = engine::GameObject::Create("proxy");
    auto* proxy = go->AddComponent<DataBankProxy>();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("two data assets are named \"Coins\""), std::string::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[0].find("resources/data/b/Coins.asset.json"), std::string::npos);
    // The mapping stops at the duplicate: a/Coins is linked, b/Coins fails, and c/Level gets no
    // link although its value 5 is in the bank below.
    ASSERT_EQ(proxy->dataBankLinks().size(), 1u);
    EXPECT_EQ(proxy->dataBankLinks().begin()->second->assetPath(),
              "resources/data/a/Coins.asset.json");
    // Both assets share the key "Coins", so the 1 from folder a is overwritten by the 2 from
    // folder b.
    EXPECT_EQ(DataProvider<int>::GetValue("Coins"), 2);  // both were enabled, in path order
    EXPECT_EQ(DataProvider<int>::GetValue("Level"), 5);
}

TEST_F(AssetTest, SingletonFindsTheSceneInstanceAndReplacesADestroyedOne) {
    StartEngine();
    auto* placed = engine::GameObject::Create("placed")->AddComponent<DataBankProxy>();
    EXPECT_EQ(DataBankProxy::Instance(), placed);
    engine::Destroy(placed->gameObject());
    // The frame lets the requested destruction be carried out before the instance is asked for
    // again.
    engine_->Tick();
    DataBankProxy* made = DataBankProxy::Instance();
    ASSERT_NE(made, nullptr);
    // Compared by name rather than by pointer, since a new object could be given the old one's
    // address.
    EXPECT_NE(made->gameObject()->name(), "placed");
    EXPECT_EQ(DataBankProxy::Instance(), made);
}
