// Broken content of every kind must end in a ContentError that names the file, the JSON path and
// what was expected, never in a crash, a sanitizer report or an error that names no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/core/CoreFixtures.h"

using namespace core_test;
using json = nlohmann::json;

namespace {

// The fixture turns a scene load into a string: a test writes its content files, loads the first
// scene, and compares the resulting message, or "(loaded)", with what it expects. A test may load
// many times in one folder, because every load is followed by a stop and the files are simply
// written over. Most tests go through SceneError, which puts the usual one-scene list back each
// time; tests about the list itself write it and call LoadError directly.
class BrokenContent : public ::testing::Test, public EngineFixture {
protected:
    BrokenContent() {
        // Written before each test, so the override cases have a valid prefab to point at and only
        // their override is wrong. In these nested braces, a list made up only of pairs that start
        // with a string becomes an object, and other lists become arrays; that is why the single
        // component needs three opening braces: array, object, pair.
        WriteContent("prefabs/Crew.prefab.json", {{"objects",
                                                   {{{"name", "Crew"},
                                                     {"components", {{{"type", "Holder"}}}},
                                                     {"children", {{{"name", "Visor"}}}}}}}});
    }
    // The message of the load's failure, or "(loaded)".
    std::string LoadError() {
        std::string error = "(loaded)";
        try {
            Start().Start(0);
        } catch (const engine::ContentError& e) {
            // Only ContentError is turned into text. An exception of another type leaves the
            // function and fails the test, which is wanted, as it would be the wrong kind of
            // error.
            error = e.what();
        }
        // Reached after a failed load as well as a good one, so the next case can start afresh.
        Stop();
        return error;
    }
    // Takes raw text rather than a json value, so that a scene can hold what a json value could
    // not carry, such as the number 1e309.
    std::string SceneError(const std::string& sceneText) {
        WriteContent("scenes.json", {{"scenes", {"scenes/Test.scene.json"}}});
        WriteText("scenes/Test.scene.json", sceneText);
        return LoadError();
    }
};

// Each step opens an object and an array inside the outer pair, so the result is 2 * depth + 2
// levels deep: Nested(1) has 4, Nested(100) has 202.
std::string Nested(int depth) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The numbers sit just past different limits. 1e309 is too large for a double, so it is reported
// for the whole document at "/"; 1e39 fits a double but not a float, so the field is named.
// 4294967303 is 2^32 + 7, which would pass as layer 7 if it were cut to 32 bits before the range
// check.
TEST_F(BrokenContent, ValuesOfTheWrongKindOrRangeNameTheFileAndThePlace) {
    // Left open on purpose: each case that uses it adds its overrides and the closing brackets.
    const std::string crew = R"({"objects": [{"prefab": "prefabs/Crew.prefab.json", )";
    struct Case {
        std::string scene;
        // Searched for anywhere in the message, so a case may leave out the file name or the start
        // of the path.
        std::string expected;
    } cases[] = {
        {R"({"objects": [{"name": "H", "position": [1e309, 0, 0]}]})",
         "scenes/Test.scene.json: at /: a value is out of range"},
        {R"({"objects": [{"name": "H", "components": [{"type": "Holder", "fields": {"speed": 1e39}}]}]})",
         "at /objects/0/components/0/fields/speed: expected a number in the range of float"},
        {R"({"objects": [{"name": "H", "layer": 4294967303}]})",
         "at /objects/0/layer: expected a layer number from 0 to 31"},
        {crew + R"("overrides": [{"component": 5}]}]})",
         "at /objects/0/overrides/0/type: expected a type name, found the number 5"},
        {crew + R"("overrides": [{"path": 5, "active": false}]}]})",
         "at /objects/0/overrides/0/path: expected a path of names"},
        {crew + R"("overrides": [{"component": "Holder", "index": "x"}]}]})",
         "at /objects/0/overrides/0/index: expected a whole number"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Holder", "fields":
            {"target": {"ref": "a", "path": 7}}}]}]})",
         "at /objects/0/components/0/fields/target/path: expected a path of names"},
        {R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Holder", "fields":
            {"probe": {"ref": "a", "component": []}}}]}]})",
         "fields/probe/component/type: expected a type name"},
        {R"({"objects": [{"name": "H", "components": [{"type": "Holder", "fields": {"speed": "fast"}}]}]})",
         "at /objects/0/components/0/fields/speed: expected a number"},
    };
    for (const Case& c : cases) {
        const std::string error = SceneError(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.scene << "\n" << error;
    }
}

// A path that cannot be used is blamed on the scene that wrote it, at the exact key.
TEST_F(BrokenContent, ReferencedPathsAreReportedWhereTheyAreWritten) {
    struct Case {
        std::string scene;
        std::string expected;
    } cases[] = {
        {R"({"objects": [{"prefab": ""}]})",
         "scenes/Test.scene.json: at /objects/0/prefab: \"\": an empty path"},
        {R"({"objects": [{"prefab": "../outside/x.prefab.json"}]})",
         "scenes/Test.scene.json: at /objects/0/prefab: \"../outside/x.prefab.json\": paths may "
         "not leave the content folder"},
        {R"({"objects": [{"name": "H", "components": [{"type": "UsesTuning", "fields":
            {"tuning": {"asset": "resources/Missing.asset.json"}}}]}]})",
         "scenes/Test.scene.json: at /objects/0/components/0/fields/tuning/asset: "
         "\"resources/Missing.asset.json\": the asset file is missing"},
    };
    for (const Case& c : cases) {
        const std::string error = SceneError(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.scene << "\n" << error;
    }
    // A problem inside the referenced file still names that file and its own place.
    WriteContent("resources/Bad.asset.json", {{"type", "Tuning"}, {"fields", {{"value", "x"}}}});
    const std::string error = SceneError(
        R"({"objects": [{"name": "H", "components": [{"type": "UsesTuning", "fields":
            {"tuning": {"asset": "resources/Bad.asset.json"}}}]}]})");
    EXPECT_NE(error.find("resources/Bad.asset.json: at /fields/value: expected a whole number"),
              std::string::npos)
        << error;
}

TEST_F(BrokenContent, DocumentsNestedTooDeeplyAreRefusedBeforeTheyAreWalked) {
    // Walking 100002 levels recursively could exhaust the stack, which ends the process instead of
    // throwing something LoadError can catch.
    EXPECT_NE(SceneError(Nested(50000))
                  .find("scenes/Test.scene.json: at /: the document nests "
                        "arrays and objects deeper than 256 levels"),
              std::string::npos);
    // Also shows that the text Nested builds is valid, so the refusal above is due to depth alone.
    EXPECT_EQ(SceneError(Nested(100)), "(loaded)");  // 200 levels: deep, but allowed
}

TEST_F(BrokenContent, LongValuesAreCutInMessages) {
    // 16 << 20 is 16777216, the length the message must state in place of the full name.
    const std::string name(16 << 20, 'Q');
    const std::string error =
        SceneError(R"({"objects": [{"name": "H", "components": [{"type": ")" + name + "\"}]}]}");
    EXPECT_NE(error.find("at /objects/0/components/0/type: unknown type \"QQQQ"),
              std::string::npos);
    // Only the start is printed on failure, since an uncut message would run to millions of
    // characters.
    EXPECT_NE(error.find("(16777216 characters)"), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 2000u);
}

TEST_F(BrokenContent, TheSceneListNamesOnlyScenesInsideTheContent) {
    struct Case {
        json list;
        std::string expected;
    } cases[] = {
        {{{"scenes", json::array()}}, "scenes.json: at /scenes: expected at least one scene path"},
        {{{"scenes", {"../outside/x.scene.json"}}},
         "scenes.json: at /scenes/0: \"../outside/x.scene.json\": paths may not leave"},
        {{{"scenes", {"/etc/passwd"}}},
         "scenes.json: at /scenes/0: \"/etc/passwd\": paths are relative to the content folder"},
        {{{"scenes", {"scenes/Test.scene.json", 3}}},
         "scenes.json: at /scenes/1: expected a scene path, found the number 3"},
    };
    // A valid scene, so that in the last case entry 0 passes and the error falls on entry 1.
    WriteContent("scenes/Test.scene.json", {{"objects", json::array()}});
    for (const Case& c : cases) {
        WriteContent("scenes.json", c.list);
        const std::string error = LoadError();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(BrokenContent, SymbolicLinksLeadingOutOfTheContentAreRefused) {
    namespace fs = std::filesystem;
    engine::test::TempFolder outside;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // load. Its content is valid, leaving the link as the only thing to refuse.
    std::ofstream(outside.path() / "x.scene.json") << R"({"objects": []})";
    std::ofstream(outside.path() / "Out.asset.json") << R"({"type": "Tuning"})";
    fs::create_directories(contentDir() / "scenes");
    // The link's own path lies inside the content and has no "..", so the text of the path does
    // not give it away; only following the link does.
    fs::create_symlink(outside.path() / "x.scene.json", contentDir() / "scenes/Out.scene.json");
    WriteContent("scenes.json", {{"scenes", {"scenes/Out.scene.json"}}});
    std::string error = LoadError();
    EXPECT_NE(error.find("scenes.json: at /scenes/0: \"scenes/Out.scene.json\": a symbolic link "
                         "leads out of the content folder"),
              std::string::npos)
        << error;

    fs::create_directories(contentDir() / "resources");
    fs::create_symlink(outside.path() / "Out.asset.json",
                       contentDir() / "resources/Out.asset.json");
    // SceneError also replaces the scene list, which still names the refused link and would stop
    // the load before the asset is reached.
    error = SceneError(R"({"objects": [{"name": "H", "components": [{"type": "UsesTuning",
        "fields": {"tuning": {"asset": "resources/Out.asset.json"}}}]}]})");
    EXPECT_NE(error.find("at /objects/0/components/0/fields/tuning/asset: "
                         "\"resources/Out.asset.json\": a symbolic link leads out"),
              std::string::npos)
        << error;

    // A link that stays inside is as good as the file.
    WriteContent("resources/In.asset.json", {{"type", "Tuning"}});
    fs::create_symlink(contentDir() / "resources/In.asset.json",
                       contentDir() / "resources/Alias.asset.json");
    EXPECT_EQ(SceneError(R"({"objects": [{"name": "H", "components": [{"type": "UsesTuning",
        "fields": {"tuning": {"asset": "resources/Alias.asset.json"}}}]}]})"),
              "(loaded)");
}

}  // namespace
