#pragma once
// ContentError: a content file (scene, prefab, asset, the scene list) that cannot be loaded. The
// message always names the file, the JSON path inside it and what was expected there, so that a
// designer can find and fix the mistake without a debugger.
//
// Values quoted in a message go through Excerpt, so that a broken file holding a text of millions
// of characters gives a message of one line, not megabytes on the console.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string problem);

    const std::string& file() const { return file_; }
    /// A JSON pointer such as "/objects/2/components/0/fields/viewRadius" ("" for the whole file).
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& problem() const { return problem_; }

    /// The longest value Excerpt keeps whole.
    static constexpr size_t kExcerptLength = 80;
    /// `text` when it is short; else its start, "..." and how long it was
    /// ("aaaa... (16777216 characters)"). Control characters show as '?'.
    static std::string Excerpt(std::string_view text, size_t maxLength = kExcerptLength);

private:
    std::string file_;
    std::string jsonPath_;
    std::string problem_;
};

}  // namespace engine
