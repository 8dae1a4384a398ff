/*
 * Runs scenes written as JSON and checks that listener components carry data-bank events and value
 * changes to the methods named in their handler lists. A test passes its objects to Load, which
 * starts an engine on a temporary content folder; it then raises an event or sets a value and
 * reads what the Receiver component recorded. An event asset and a plain name can reach the same
 * event, so some raises go through the asset and others through the name. The last test uses an
 * empty scene and drives a writer through the frame loop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "databank/assets/BoolScriptableData.h"
#include "databank/assets/IntScriptableData.h"
#include "databank/assets/ScriptableEvent.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/listeners/BoolScriptableDataListener.h"
#include "databank/listeners/EventListener.h"
#include "databank/listeners/IntScriptableDataListener.h"
#include "databank/listeners/ScriptableEventListener.h"
#include "databank/listeners/TextDataLink.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Resources.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/databank/DataBankTestSupport.h"

using namespace databank_test;
using namespace OrvoGames::Internal::DataBank;

namespace {

// A one-scene content folder: the scene is the given objects, the assets are written by the test.
class SceneTest : public DataBankTest {
protected:
    // The base fixture comes first, as it registers the bank's module and clears the tables;
    // Receiver must be registered before Load reads a scene that names it.
    void SetUp() override {
        DataBankTest::SetUp();
        RegisterTestModule();
        WriteFile(content_.path() / "scenes.json", R"({"scenes": ["scenes/Test.scene.json"]})");
        WriteFile(content_.path() / "resources/events/OnPlayerWin.asset.json", kEventAsset);
        WriteFile(content_.path() / "resources/data/Coins.asset.json", IntAsset(10));
        WriteFile(content_.path() / "resources/data/Flag.asset.json",
                  R"({"type": "BoolScriptableData", "fields": {"m_editorValue": false}})");
    }
    // The engine goes first, so scene objects are destroyed before the tables are cleared, not
    // after.
    void TearDown() override {
        engine_.reset();
        DataBankTest::TearDown();
    }
    // Takes the text of a JSON array of objects, "[]" for an empty scene. The scene file has to be
    // written before the engine is started, and Start(0) picks the one scene listed in
    // scenes.json.
    engine::Engine& Load(const std::string& objects) {
        WriteFile(content_.path() / "scenes/Test.scene.json", R"({"objects": )" + objects + "}");
        engine_ = std::make_unique<engine::Engine>(
            engine::Engine::Options{.contentDir = content_.path()});
        engine_->Start(0);
        return *engine_;
    }
    template <class T>
    T* Find(const char* object) {
        // Null when either the object or the component is missing, so one check covers both.
        engine::GameObject* go = engine::GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }

    engine::test::TempFolder content_;
    std::unique_ptr<engine::Engine> engine_;
};

// The id "rx" on the Receiver component is what both handlers refer to. One raise should give one
// hit and one 5, the fixed argument written with the second handler.
const char* kWinScene = R"([
  {"name": "Receiver", "components": [{"type": "Receiver", "id": "rx"}]},
  {"name": "WinListener", "components": [{"type": "ScriptableEventListener", "fields": {
      "m_event": {"asset": "resources/events/OnPlayerWin.asset.json"},
      "OnInvoked": [{"target": {"ref": "rx"}, "method": "Hit"},
                    {"target": {"ref": "rx"}, "method": "TakeInt", "argument": 5}]}}]}
])";

}  // namespace

// A listener copied ahead of its use (a cut's piece) keeps its place in the event's handler set:
// placing the copy, and so subscribing it, adds nothing to the set's storage.
TEST_F(SceneTest, AListenerCopiedAheadHasRoomInItsEvent) {
    Load(kWinScene);
    engine::GameObject* original = engine::GameObject::Find("WinListener");
    ASSERT_NE(original, nullptr);
    // The copies are never placed, so they do not subscribe; the three recorders below take the
    // room kept for them.
    for (int i = 0; i < 3; ++i) engine::InstantiateDetached(*original);
    Recorder extra[3]{Recorder("1"), Recorder("2"), Recorder("3")};
    // Made before the count is read, so that building the key is not counted.
    const DataKey key("OnPlayerWin");
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    for (Recorder& r : extra) EventProvider<>::RegisterEvent(key, Handler<>(&r, &Recorder::Call));
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before);
    // The scene's own listener and the three recorders make four.
    EXPECT_EQ(EventProvider<>::events().at(key).size(), 4u);
}

// The wiring of the game's reactions: a scene's listener forwards an event asset to a method of
// another component through a handler list written in the scene file.
TEST_F(SceneTest, AnEventListenerInASceneCallsTheBoundMethod) {
    Load(kWinScene);
    auto* rx = Find<Receiver>("Receiver");
    ASSERT_NE(rx, nullptr);
    auto* win = engine::Resources::Load<ScriptableEvent<>>("events/OnPlayerWin");
    win->Invoke();
    EXPECT_EQ(rx->hits, 1);
    EXPECT_EQ(rx->ints, (std::vector<int>{5}));
    // The plain event of the same name is the same event.
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(rx->hits, 2);
}

TEST_F(SceneTest, ListenersFollowTheirEnabledStateAndDestruction) {
    Load(kWinScene);
    auto* rx = Find<Receiver>("Receiver");
    auto* listener = Find<ScriptableEventListener>("WinListener");
    ASSERT_NE(listener, nullptr);
    listener->SetEnabled(false);
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(rx->hits, 0);
    listener->SetEnabled(true);
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(rx->hits, 1);
    engine::Destroy(listener->gameObject());
    engine_->Tick();
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(rx->hits, 1);
    // The destroyed listener has left the set rather than staying in it to be skipped; the lookup
    // with at() relies on an emptied set staying in the map.
    EXPECT_EQ(EventProvider<>::events().at("OnPlayerWin").size(), 0u);
}

TEST_F(SceneTest, DataListenersForwardEachChangeWithTheValue) {
    Load(R"([
      {"name": "Receiver", "components": [{"type": "Receiver", "id": "rx"}]},
      {"name": "Listeners", "components": [
        {"type": "IntScriptableDataListener", "fields": {
            "m_data": {"asset": "resources/data/Coins.asset.json"},
            "OnChanged": [{"target": {"ref": "rx"}, "method": "TakeInt"}]}},
        {"type": "BoolScriptableDataListener", "fields": {
            "m_data": {"asset": "resources/data/Flag.asset.json"},
            "OnChanged": [{"target": {"ref": "rx"}, "method": "TakeBool"}],
            "OnTrue": [{"target": {"ref": "rx"}, "method": "TakeText", "argument": "on"}],
            "OnFalse": [{"target": {"ref": "rx"}, "method": "TakeText", "argument": "off"}]}},
        {"type": "TextDataLink", "fields": {
            "format": "Coins: {0}",
            "data": {"asset": "resources/data/Coins.asset.json"},
            "onDataChanged": [{"target": {"ref": "rx"}, "method": "TakeText"}]}}
      ]}
    ])");
    auto* rx = Find<Receiver>("Receiver");
    ASSERT_NE(rx, nullptr);
    // The text link shows the current value at once; the data listeners wait for a change.
    EXPECT_EQ(rx->texts, (std::vector<std::string>{"Coins: 10"}));
    EXPECT_TRUE(rx->ints.empty());

    auto* coins = engine::Resources::Load<IntScriptableData>("data/Coins");
    coins->SetValue(11);
    // Setting the same value again is no change, so 11 is forwarded once.
    coins->SetValue(11);
    EXPECT_EQ(rx->ints, (std::vector<int>{11}));
    EXPECT_EQ(rx->texts, (std::vector<std::string>{"Coins: 10", "Coins: 11"}));

    rx->texts.clear();
    auto* flag = engine::Resources::Load<BoolScriptableData>("data/Flag");
    // The flag starts as false in its asset, so both calls are changes and give "on" and then
    // "off".
    flag->SetValue(true);
    flag->SetValue(false);
    EXPECT_EQ(rx->bools, (std::vector<bool>{true, false}));
    EXPECT_EQ(rx->texts, (std::vector<std::string>{"on", "off"}));

    // Disabled, the text link stops following.
    Find<TextDataLink>("Listeners")->SetEnabled(false);
    // Still following, the link would have added "Coins: 12" to the texts.
    coins->SetValue(12);
    EXPECT_EQ(rx->texts, (std::vector<std::string>{"on", "off"}));
}

TEST_F(SceneTest, AnEventListenerFollowsAPlainEventByName) {
    Load(R"([
      {"name": "Receiver", "components": [{"type": "Receiver", "id": "rx"}]},
      {"name": "Listener", "components": [{"type": "EventListener", "fields": {
          "eventName": {"eventKey": "OnLevelStart"},
          "OnInvoked": [{"target": {"ref": "rx"}, "method": "Hit"}]}}]}
    ])");
    // Just the first of these two names matches the listener's key, so two raises give one hit.
    EventProvider<>::Invoke("OnLevelStart");
    EventProvider<>::Invoke("OnPlayerWin");
    EXPECT_EQ(Find<Receiver>("Receiver")->hits, 1);
}

// A failing handler reaches the writer; inside the frame loop the engine logs it and goes on.
class CoinWriter : public engine::Behaviour {
    ENGINE_TYPE(CoinWriter, engine::Behaviour)
public:
    // Also the value written, so each frame writes a new number; a repeated one would not count as
    // a change.
    int updates = 0;

protected:
    void Update() override {
        // Counted before the write, because the handler's exception leaves Update from the next
        // line.
        ++updates;
        DataProvider<int>::SetValue("FrameCoins", updates);
    }
};

TEST_F(SceneTest, TheFrameLoopLogsAFailingHandlerAndGoesOn) {
    Load("[]");
    Recorder failing{"failing"};
    DataProvider<int>::RegisterOnValueChange("FrameCoins",
                                             Handler<int>(&failing, &Recorder::FailInt));
    auto* writer = engine::GameObject::Create("Writer")->AddComponent<CoinWriter>();
    // Created after loading, so it collects just the errors logged from here on.
    ErrorLog log;
    engine_->RunFrames(3);
    EXPECT_EQ(writer->updates, 3);
    // The value is stored even though the handler threw, and the three updates show that the
    // engine keeps calling a behaviour that failed.
    EXPECT_EQ(DataProvider<int>::GetValue("FrameCoins"), 3);
    ASSERT_EQ(log.errors.size(), 3u);
    EXPECT_NE(log.errors[0].find("handler failing failed"), std::string::npos) << log.errors[0];
}
