/*
 * Checks how the user data, store and content paths are chosen from environment variables, a
 * folder set in code and a build-time default. ScopedEnv changes a variable for one scope and then
 * puts the earlier state back, so the cases do not leak into each other. The folder given to
 * SetContentDir outlives a scope, so the content test has to clear it by hand.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        // Copied into a string before the change below, because setenv may invalidate the pointer
        // from getenv. An unset variable leaves _old empty, which differs from one set to "".
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Read again in the destructor, so the text must outlive the object; a string literal does.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PathsTest, UserDataDirFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg, home;
        fs::path expected;
    };
    // An empty or relative XDG value gives way to HOME, and with HOME empty or unset too the
    // working directory is used.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/crewfall"},
        {"", "/home/u", "/home/u/.local/share/crewfall"},
        {"relative/dir", "/home/u", "/home/u/.local/share/crewfall"},
        {std::nullopt, "/home/u", "/home/u/.local/share/crewfall"},
        {std::nullopt, "", fs::current_path() / ".crewfall-data"},
        {std::nullopt, std::nullopt, fs::current_path() / ".crewfall-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Paths::UserDataDir(), c.expected);
    }
    EXPECT_EQ(Paths::StoreFile("/d"), fs::path("/d/crewfall.db"));
}

TEST(PathsTest, ContentDirPrefersTheSetFolderThenTheEnvironmentThenTheBuild) {
    {
        ScopedEnv content("CREWFALL_CONTENT", std::nullopt);
        EXPECT_EQ(Paths::ContentDir(), fs::path(CREWFALL_CONTENT_DIR));
    }
    ScopedEnv content("CREWFALL_CONTENT", "/from/env");
    EXPECT_EQ(Paths::ContentDir(), fs::path("/from/env"));
    Paths::SetContentDir("/set/here");
    EXPECT_EQ(Paths::ContentDir(), fs::path("/set/here"));
    // An empty path withdraws the set folder, so the variable counts again.
    Paths::SetContentDir({});
    EXPECT_EQ(Paths::ContentDir(), fs::path("/from/env"));
}

}  // namespace
}  // namespace engine
