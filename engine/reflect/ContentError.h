#pragma once
// ContentError: a content file (scene, prefab, asset, the scene list) that cannot be loaded. The
// message always names the file, the JSON path inside it and what was expected there, so that a
// designer can find and fix the mistake without a debugger.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string problem);

    const std::string& file() const { return file_; }
    /// A JSON pointer such as "/objects/2/components/0/fields/viewRadius" ("" for the whole file).
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string jsonPath_;
    std::string problem_;
};

}  // namespace engine
