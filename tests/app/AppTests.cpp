// The executable as outside tools use it: flags, exit codes, the snapshot and events files, and its
// handling of broken content and a broken store.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace {

struct Result {
    // The program's exit code, or -1 when it did not exit normally, for example when a signal
    // ended it.
    int status;
    std::string output;
};

// Runs the game through the shell with stderr folded into stdout, so a test can search messages
// from both in one string. The arguments are pasted in unquoted, so the shell splits them at
// spaces. Output is read to its end before pclose, otherwise a program that fills the pipe would
// wait forever to write.
Result RunGame(const std::string& args) {
    const std::string command = std::string(CREWFALL_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class App : public ::testing::Test {
protected:
    engine::test::TempFolder dir;
    // Begins with a space so that it can be appended straight after other flags.
    std::string data() { return " --data-dir " + (dir.path() / "data").string(); }
};

}  // namespace

TEST_F(App, HeadlessRunWritesTheHierarchyAndTheEvents) {
    const auto snapshot = dir.path() / "s.json";
    const auto events = dir.path() / "e.jsonl";
    Result r = RunGame("--headless --frames 120 --snapshot " + snapshot.string() + " --events " +
                       events.string() + data());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json s = nlohmann::json::parse(engine::test::ReadBytes(snapshot));
    EXPECT_EQ(s["frame"], 120);
    std::vector<std::string> paths;
    for (const auto& o : s["objects"]) paths.push_back(o["path"]);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Player"), paths.end());
    // Scene 0 makes the first level from its template.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "Level01(Clone)/Wall North"), paths.end());
    const auto& first = s["objects"][0];
    for (const char* key : {"name", "active", "activeInHierarchy", "tag", "layer", "position",
                            "rotation", "localScale", "components"})
        EXPECT_TRUE(first.contains(key)) << key;
    // The persisted stats bind (and write back) the stored values while the scene loads, so the
    // scene's own event follows those writes.
    const std::string lines = engine::test::ReadBytes(events);
    // Declared outside the loop because the checks below need the line at which the loop stopped.
    nlohmann::json line;
    // Each pass parses the text from `at` up to the next newline, then moves just past that
    // newline. The loop stops at the first event that is not a store_write.
    for (size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1) {
        line = nlohmann::json::parse(lines.substr(at, lines.find('\n', at) - at));
        if (line["type"] != "store_write") break;
    }
    EXPECT_EQ(line["type"], "scene_loaded");
    EXPECT_EQ(line["index"], 0);
}

TEST_F(App, AScreenshotRunWritesThePngOfTheLastFrame) {
    const auto shot = dir.path() / "shot.png";
    Result r = RunGame("--screenshot " + shot.string() + " --size 108x192 --frames 3" + data());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string png = engine::test::ReadBytes(shot);
    // The size fields read below end at byte 23, so the file must reach past them before they are
    // indexed.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores numbers with the most significant byte first: 0, 0, 0, 108 reads as 108. The cast
    // to uint8_t matters where char is signed: the byte 0xC0 of the height 192 would otherwise
    // become negative and set all the upper bits.
    auto be32 = [&](size_t at) {
        return (unsigned(uint8_t(png[at])) << 24) | (unsigned(uint8_t(png[at + 1])) << 16) |
               (unsigned(uint8_t(png[at + 2])) << 8) | unsigned(uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 108u);  // IHDR width and height
    EXPECT_EQ(be32(20), 192u);
}

TEST_F(App, BrokenContentExitsWithOneMessageNamingFileAndField) {
    std::filesystem::create_directories(dir.path() / "content/scenes");
    engine::test::WriteBytes(dir.path() / "content/scenes.json",
                             R"({"scenes": ["scenes/S.scene.json"]})");
    // The JSON itself is well formed; only the field name is misspelt, so the error has to come
    // from matching fields against the component's type.
    engine::test::WriteBytes(
        dir.path() / "content/scenes/S.scene.json",
        R"({"objects": [{"name": "A", "components": [{"type": "engine::Behaviour", "fields": {"speeed": 2}}]}]})");
    Result r =
        RunGame("--headless --frames 1 --content " + (dir.path() / "content").string() + data());
    // Content errors give exit code 3, here and for a broken timeline below, while a wrong flag
    // gives 2.
    EXPECT_EQ(r.status, 3);
    // The place is a path into the JSON, with array positions counted from 0.
    EXPECT_NE(r.output.find("scenes/S.scene.json: at /objects/0/components/0/fields/speeed: no "
                            "serialised field \"speeed\""),
              std::string::npos)
        << r.output;
}

TEST_F(App, ABrokenInputTimelineIsAContentError) {
    engine::test::WriteBytes(dir.path() / "in.json",
                             R"({"events": [{"frame": 3, "type": "tap"}]})");
    Result r =
        RunGame("--headless --frames 5 --input " + (dir.path() / "in.json").string() + data());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.output.find("in.json: at /events/0/type: expected pointer_down"), std::string::npos)
        << r.output;
}

TEST_F(App, WrongFlagsExitWithUsageErrors) {
    Result r = RunGame("--headles");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown flag \"--headles\""), std::string::npos) << r.output;
}

TEST_F(App, ACorruptStoreIsKeptAsideAndTheGameStartsEmpty) {
    std::filesystem::create_directories(dir.path() / "data");
    const std::string garbage(3000, '\x7f');
    engine::test::WriteBytes(dir.path() / "data/crewfall.db", garbage);
    Result r = RunGame("--headless --frames 2" + data());
    // A damaged store must not stop the game: the run ends with code 0 and only a warning tells of
    // it.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[warning]"), std::string::npos) << r.output;
    bool kept = false;
    for (const auto& f : std::filesystem::directory_iterator(dir.path() / "data")) {
        // rfind with position 0 can match only at the start, so this is a prefix test. What
        // follows the prefix is left open.
        if (f.path().filename().string().rfind("crewfall.db.corrupt-", 0) == 0)
            kept = engine::test::ReadBytes(f.path()) == garbage;
    }
    EXPECT_TRUE(kept);
}
