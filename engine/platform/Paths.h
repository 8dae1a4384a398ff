#pragma once

#include <filesystem>

namespace engine {

// Where the game's files live. Nothing here creates a folder; PersistentStore::Open creates the
// store's.
class Paths {
public:
    // The folder for the player's data: $XDG_DATA_HOME/crewfall, else $HOME/.local/share/crewfall,
    // else ".crewfall-data" in the current directory. Following the XDG rules, an empty or relative
    // $XDG_DATA_HOME is ignored, and so is an empty $HOME.
    static std::filesystem::path UserDataDir();

    // The folder of the packaged content. In order of precedence: the folder given to
    // SetContentDir, the environment variable CREWFALL_CONTENT when set and not empty, and the
    // folder the build was configured with (CREWFALL_CONTENT_DIR).
    static std::filesystem::path ContentDir();
    // An empty path returns ContentDir to its default.
    static void SetContentDir(const std::filesystem::path& dir);

    // The store's file in `dataDir`: dataDir / "crewfall.db".
    static std::filesystem::path StoreFile(const std::filesystem::path& dataDir);

    // True when `file`, with every symbolic link on the way resolved, lies inside `folder` (also
    // resolved); whole names are compared, so "content-old/x" is not inside "content". A path that
    // does not exist (yet) is judged by the part of it that does. The one check behind "stays
    // inside the content folder" and "the store stays inside the data folder".
    static bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file);
};

}  // namespace engine
