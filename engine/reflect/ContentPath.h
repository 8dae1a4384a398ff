#pragma once
// ContentPath: the check every path read from content goes through before a file is opened —
// asset and prefab references, the scene list's entries, a model's side files. A path written in
// content is relative to the content folder, uses '/', and names something inside that folder
// even after symbolic links are followed; anything else (empty, absolute, "..", a link leading
// out) is refused, so a content file can never make the game read /etc/passwd or a file beside
// the game.
//
//     std::string problem;
//     std::string normal = ContentPath::Normalise("scenes/./Level.scene.json", &problem);
//     // "scenes/Level.scene.json"; "" and a problem for "../x" or "/etc/passwd"
//     if (!ContentPath::Contains(contentDir, contentDir / normal)) ...   // a link leads out
//     auto file = ContentPath::Resolve(contentDir, path, "scenes.json", "/scenes/3");  // throws

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ContentPath {
public:
    /// `path` in normal form ("a/./b" and "a\\b" become "a/b"), or "" with `problem` set when it
    /// is empty, absolute or climbs out with "..". Purely textual: nothing is read.
    static std::string Normalise(std::string_view path, std::string* problem);
    /// True when `file`, with every symbolic link on the way resolved, lies inside `folder` (also
    /// resolved). A file that does not exist yet is judged by the folders that do.
    static bool Contains(const std::filesystem::path& folder, const std::filesystem::path& file);
    /// The file `path` names inside `contentDir`. Throws a ContentError at `referrer` and
    /// `jsonPath` (the file and place the path was read from) when it is refused.
    static std::filesystem::path Resolve(const std::filesystem::path& contentDir,
                                         std::string_view path, const std::string& referrer,
                                         const std::string& jsonPath);
};

}  // namespace engine
