/*
 * Works out where the player's data, the content and the store file live, and tests whether a path
 * stays inside a folder. The folder lookups try their candidates in order and read the environment
 * anew on each call, so a later change to it shows at once.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#ifndef CREWFALL_CONTENT_DIR
#define CREWFALL_CONTENT_DIR "content"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path g_contentDir;

// An unset variable and an empty one both give an empty view. The view points into the
// environment's own storage.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

fs::path Paths::UserDataDir() {
    const fs::path xdg(Environment("XDG_DATA_HOME"));
    // An unset variable gives an empty path, which is not absolute, so it falls through too.
    if (xdg.is_absolute()) return xdg / "crewfall";
    const std::string_view home = Environment("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "crewfall";
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    return (ec ? fs::path(".") : current) / ".crewfall-data";
}

fs::path Paths::ContentDir() {
    if (!g_contentDir.empty()) return g_contentDir;
    const std::string_view fromEnvironment = Environment("CREWFALL_CONTENT");
    if (!fromEnvironment.empty()) return fs::path(fromEnvironment);
    return fs::path(CREWFALL_CONTENT_DIR);
}

void Paths::SetContentDir(const fs::path& dir) {
    g_contentDir = dir;
}

fs::path Paths::StoreFile(const fs::path& dataDir) {
    return dataDir / "crewfall.db";
}

bool Paths::IsInside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return false;
    // weakly_canonical resolves links only in the part of a path that exists; a dangling link
    // at the end would be taken for a plain name, so links at the end are followed here first.
    fs::path target = fs::absolute(file, ec);
    // The bound ends the walk when links form a cycle.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) return false;
        // A relative link counts from the folder holding it: /d/s pointing to ../x becomes
        // /d/../x.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    const fs::path real = fs::weakly_canonical(target, ec);
    if (ec) return false;
    auto f = real.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty() && std::next(r) == root.end()) break;  // a trailing '/'
        if (f == real.end() || *r != *f) return false;
    }
    // Every name of the folder matched, so the folder itself also counts as inside.
    return true;
}

}  // namespace engine
