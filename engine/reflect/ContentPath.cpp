/*
 * Checks paths in two stages: Normalise works on the text alone, then Contains judges where the
 * path really leads on disk. Resolve runs both in that order and throws a ContentError at the
 * referring place if either refuses.
 */
#include "engine/reflect/ContentPath.h"

#include <algorithm>

#include "engine/platform/Paths.h"
#include "engine/reflect/ContentError.h"

namespace engine {

namespace fs = std::filesystem;

std::string ContentPath::Normalise(std::string_view path, std::string* problem) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    const fs::path fp(p);
    std::string why;
    // The tests run in this order because front() needs a non-empty string. A ".." component is
    // refused anywhere, so "a/../b" fails although it would stay inside.
    if (p.empty())
        why = "an empty path (expected a path inside the content folder)";
    else if (fp.is_absolute() || p.front() == '/')
        why = "paths are relative to the content folder";
    else if (std::find(fp.begin(), fp.end(), fs::path("..")) != fp.end())
        why = "paths may not leave the content folder";
    if (!why.empty()) {
        if (problem) *problem = why;
        return {};
    }
    std::string normal = fp.lexically_normal().generic_string();
    // "." and "./" reduce to the folder itself.
    if (normal.empty() || normal == ".") {
        if (problem) *problem = "the path names the content folder itself, not a file in it";
        return {};
    }
    return normal;
}

bool ContentPath::Contains(const fs::path& folder, const fs::path& file) {
    return Paths::IsInside(folder, file);
}

fs::path ContentPath::Resolve(const fs::path& contentDir, std::string_view path,
                              const std::string& referrer, const std::string& jsonPath) {
    std::string problem;
    const std::string normal = Normalise(path, &problem);
    const std::string quoted = "\"" + ContentError::Excerpt(path) + "\"";
    // An empty result is Normalise's only sign of refusal; the message quotes the path as it was
    // written, not its normal form.
    if (normal.empty()) throw ContentError(referrer, jsonPath, quoted + ": " + problem);
    const fs::path file = contentDir / normal;
    if (!Contains(contentDir, file))
        throw ContentError(referrer, jsonPath,
                           quoted + ": a symbolic link leads out of the content folder");
    return file;
}

}  // namespace engine
