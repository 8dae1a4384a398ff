/*
 * Checks how scene, prefab and asset files become live objects, and what happens to these objects
 * on reload and shutdown. A test writes JSON into the content folder, starts the engine, loads
 * scene 0 and looks up the results by name. The order matters: content has to be on disk before
 * the load that reads it. Broken content is tested through the message of the exception that the
 * load throws.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Snapshot.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using engine::GameObject;
using engine::Vector3;
using json = nlohmann::json;

class Scenes : public ::testing::Test, public EngineFixture {
protected:
    // Starts an engine and loads scene 0, turning a ContentError into its message. A load that
    // succeeds returns a text that matches none of the expected messages, so the caller's search
    // fails; exceptions of other types pass through and fail the test.
    std::string LoadError() {
        try {
            Start().Start(0);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(Scenes, ReferencesInsideTheFileAndToAssetsResolve) {
    // nlohmann::json reads a braced list as an object when its items are all pairs that start with
    // a string, and as an array otherwise. So {{"type", "Probe"}} is an object, and one more pair
    // of braces makes an array that holds it.
    WriteContent("resources/tuning/Base.asset.json",
                 {{"type", "Tuning"}, {"fields", {{"value", 3}}}});
    // The type is written with its namespace here and without it in Base: both forms must be
    // found. The fallback makes loading this asset pull in a second one.
    WriteContent("resources/tuning/Hard.asset.json",
                 {{"type", "core_test::Tuning"},
                  {"fields",
                   {{"value", 9}, {"fallback", {{"asset", "resources/tuning/Base.asset.json"}}}}}});
    // Both target and probe give the id of the same object, and the type of the field decides
    // whether the object or its Probe component is stored. The holder stands before spot in the
    // file, so its references point forward to an object listed later.
    WriteScene(
        {{"objects",
          {{{"id", "holder"},
            {"name", "H"},
            {"components",
             {{{"type", "Holder"},
               {"fields",
                {{"speed", 4.5}, {"target", {{"ref", "spot"}}}, {"probe", {{"ref", "spot"}}}}}},
              {{"type", "UsesTuning"},
               {"fields", {{"tuning", {{"asset", "resources/tuning/Hard.asset.json"}}}}}}}}},
           {{"id", "spot"},
            {"name", "Spot"},
            {"position", {1, 2, 3}},
            {"components", {{{"type", "Probe"}}}}}}}});
    auto& e = Start();
    e.Start(0);
    auto* holder = GameObject::Find("H")->GetComponent<Holder>();
    EXPECT_EQ(holder->speed, 4.5f);
    EXPECT_EQ(holder->target->name(), "Spot");
    EXPECT_EQ(holder->probe.get(),
              GameObject::Find("Spot")->GetComponent<Probe>());  // object → component
    Tuning* hard = holder->GetComponent<UsesTuning>()->tuning.get();
    EXPECT_EQ(hard->value, 9);
    // The file has no name entry: the name comes from the file name without .asset.json.
    EXPECT_EQ(hard->name(), "Hard");
    EXPECT_EQ(hard->fallback->value, 3);
    EXPECT_EQ(hard->enables, 1);
    // Paths given to Resources are relative to the resources folder and leave out the .asset.json
    // ending. Base is expected ahead of Hard.
    auto all = engine::Resources::LoadAll<Tuning>("tuning");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "Base");
    EXPECT_EQ(engine::Resources::Load<Tuning>("tuning/Hard"), hard);  // cached: loaded once
    // A missing asset gives null here, whereas one named by a scene file is a ContentError.
    EXPECT_EQ(engine::Resources::Load<Tuning>("tuning/Missing"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Test");
}

TEST_F(Scenes, PrefabInstancesTakeOverridesAndKeepTheirOwnReferences) {
    WriteContent(
        "prefabs/Crew.prefab.json",
        {{"objects",
          {{{"id", "root"},
            {"name", "Crew"},
            {"components",
             {{{"type", "Holder"}, {"fields", {{"speed", 2}, {"target", {{"ref", "visor"}}}}}}}},
            {"children",
             {{{"id", "visor"}, {"name", "Visor"}, {"components", {{{"type", "Probe"}}}}}}}}}}});
    // An override without a path applies to the root of the instance, and "Visor" is a path below
    // that root. The key "component" changes fields of a component that is already there, while
    // "components" adds new ones.
    WriteScene({{"objects",
                 {{{"prefab", "prefabs/Crew.prefab.json"},
                   {"name", "Red"},
                   {"position", {5, 0, 0}},
                   {"overrides",
                    {{{"component", "Holder"}, {"fields", {{"speed", 8}}}},
                     {{"path", "Visor"}, {"active", false}},
                     {{"path", "Visor"},
                      {"components", {{{"type", "Holder"}, {"fields", {{"speed", 3}}}}}}}}}},
                  {{"prefab", "prefabs/Crew.prefab.json"}, {"name", "Blue"}}}}});
    auto& e = Start();
    e.Start(0);
    GameObject* red = GameObject::Find("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->transform()->position(), Vector3(5, 0, 0));
    auto* holder = red->GetComponent<Holder>();
    EXPECT_EQ(holder->speed, 8);
    // The prefab states the id "visor" once, but it must resolve separately for each instance;
    // otherwise Red and Blue would point at one shared object.
    EXPECT_EQ(holder->target->transform()->parent(), red->transform());  // its own visor
    EXPECT_FALSE(holder->target->activeSelf());
    // Blue overrides nothing but its name, so the speed of 2 shows that Red's 8 was not written
    // back into the prefab.
    EXPECT_EQ(GameObject::Find("Blue")->GetComponent<Holder>()->speed, 2);
    // A component added by an override lands on that instance's object only.
    EXPECT_EQ(holder->target->GetComponent<Holder>()->speed, 3);
    EXPECT_EQ(
        GameObject::Find("Blue")->transform()->Find("Visor")->gameObject()->GetComponent<Holder>(),
        nullptr);
    // Copying the prefab asset itself works like copying a live object.
    auto* prefab = e.assets().Load<engine::Prefab>("prefabs/Crew.prefab.json");
    // The copy is an ordinary active object, while the root it was copied from must remain a
    // template.
    GameObject* spawned = engine::Instantiate(*prefab);
    EXPECT_EQ(spawned->name(), "Crew(Clone)");
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_TRUE(prefab->root()->isTemplate());
}

TEST_F(Scenes, ShutdownFreesTemplatesBuiltAfterSceneObjects) {
    WriteContent("prefabs/Tree.prefab.json",
                 {{"objects",
                   {{{"name", "Trunk"},
                     {"children", {{{"name", "Branch"}, {"children", {{{"name", "Leaf"}}}}}}}}}}});
    auto& e = Start();
    GameObject::Create("Before");
    // Asking for the root makes sure that the three-level template hierarchy exists before After
    // is created.
    e.assets().Load<engine::Prefab>("prefabs/Tree.prefab.json")->root();
    GameObject::Create("After");
    Stop();  // templates sit anywhere in the object list; nothing may be used after it is freed
    // There is no value to compare: the test passes if Stop returns without a crash or a report
    // from a memory checker.
    SUCCEED();
}

TEST_F(Scenes, LoadsHappenAtTheEndOfTheFrameAndSparePersistentObjects) {
    WriteScene({{"objects", {{{"name", "Level"}, {"components", {{{"type", "Probe"}}}}}}}});
    auto& e = Start();
    int loads = 0, hooks = 0;
    // Registered before the first load so that it is counted too: Start(0) and the reload make 2,
    // while the startup hook runs for the first one alone.
    engine::SceneManager::AddSceneLoadedListener([&](engine::Scene&) { ++loads; });
    e.AddStartupHook([&] { ++hooks; });
    e.Start(0);
    GameObject* keeper = GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(*keeper);
    // A Ref turns false when its object is destroyed, so it can be tested after the reload, where
    // a plain pointer would dangle.
    engine::Ref<GameObject> level = GameObject::Find("Level");
    engine::SceneManager::LoadScene(0);
    EXPECT_TRUE(level);  // not before the end of the frame
    e.Tick();
    EXPECT_FALSE(level);
    EXPECT_NE(GameObject::Find("Level"), nullptr);  // made anew
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(hooks, 1);
    // A bad index throws at the call itself and does not wait for the end of the frame.
    EXPECT_THROW(engine::SceneManager::LoadScene(1), std::out_of_range);
    json snapshot = engine::Snapshot::Take(e);
    // Keeper is older than this Level, which the reload made, yet the scene's own object is listed
    // before the persistent one.
    EXPECT_EQ(snapshot["objects"][0]["path"], "Level");
    EXPECT_EQ(snapshot["objects"][1]["path"], "Keeper");
}

TEST_F(Scenes, BrokenContentNamesTheFileThePathAndWhatWasExpected) {
    // The expected text is a part of the message. It gives the place of the mistake as a path of
    // keys and array indices from the top of the file, so /objects/0/layer is the layer of the
    // first object.
    struct Case {
        json scene;
        std::string expected;
    } cases[] = {
        {{{"objects",
           {{{"name", "H"}, {"components", {{{"type", "Holder"}, {"fields", {{"sped", 1}}}}}}}}}},
         "scenes/Test.scene.json: at /objects/0/components/0/fields/sped: no serialised field "
         "\"sped\" on "
         "core_test::Holder"},
        {{{"objects", {{{"name", "H"}, {"components", {{{"type", "Hodler"}}}}}}}},
         "at /objects/0/components/0/type: unknown type \"Hodler\""},
        {{{"objects",
           {{{"name", "H"},
             {"components",
              {{{"type", "Holder"}, {"fields", {{"target", {{"ref", "nowhere"}}}}}}}}}}}},
         "at /objects/0/components/0/fields/target/ref: no object or component with the id "
         "\"nowhere\""},
        {{{"objects", {{{"name", "H"}, {"layer", 40}}}}},
         "at /objects/0/layer: expected a layer number"},
        {{{"objects", {{{"name", "H"}, {"postion", {0, 0, 0}}}}}},
         "unknown key \"postion\" in an object"},
        {{{"objects", {{{"prefab", "prefabs/None.prefab.json"}}}}},
         "prefabs/None.prefab.json: at /: the asset file is missing"},
        {{{"objects",
           {{{"name", "H"},
             {"components",
              {{{"type", "UsesTuning"},
                {"fields", {{"tuning", {{"asset", "../secret.asset.json"}}}}}}}}}}}},
         "may not leave the content folder"},
    };
    for (const Case& c : cases) {
        WriteScene(c.scene);
        EXPECT_NE(LoadError().find(c.expected), std::string::npos) << LoadError();
        // Ends this case's engine, so that the next LoadError starts afresh on the rewritten
        // scene.
        Stop();
    }
    // Text that is cut off cannot be held in a json value, so the scene is written as raw text and
    // the list that names it is written by hand.
    WriteContent("scenes.json", {{"scenes", {"scenes/Test.scene.json"}}});
    WriteText("scenes/Test.scene.json", "{\"objects\": [");
    EXPECT_NE(LoadError().find("scenes/Test.scene.json: at /: not valid JSON"), std::string::npos);
}
