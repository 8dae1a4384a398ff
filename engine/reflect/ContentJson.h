#pragma once
// ContentJson: the one way content documents (scenes, prefabs, assets, controllers, materials,
// sprites, the scene list, input timelines, glTF's JSON) are read, so that every loader refuses the
// same broken files with the same clear message instead of crashing or exiting without a word:
//
//   - a missing file, a folder or something else in place of a file, or a file larger than
//     kMaxDocumentBytes;
//   - text that is not JSON, or a number JSON allows but a double cannot hold (1e309);
//   - nesting of arrays and objects deeper than kMaxDocumentDepth levels (loaders walk documents
//     recursively, and so would a stack overflow).
//
// Every refusal is a ContentError naming the file, the JSON path ("" for the whole file) and the
// problem. Describe turns an error the JSON library throws while a loader reads values (a string
// where a number was expected, say) into the words of such a message.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class ContentJson {
public:
    /// The deepest nesting of arrays and objects a document may have. Real content stays below
    /// 30; a few hundred leaves room for deep object hierarchies.
    static constexpr int kMaxDocumentDepth = 256;
    /// The largest document read (content files are a few hundred kilobytes at most).
    static constexpr std::uintmax_t kMaxDocumentBytes = 64u << 20;

    /// Parses `text`; `file` names it in errors.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    /// Reads and parses the file at `path`; `file` names it in errors.
    static nlohmann::json Read(const std::filesystem::path& path, const std::string& file);
    /// Reads a file's bytes with the same checks as Read (missing, not a file, too large).
    static std::string ReadText(const std::filesystem::path& path, const std::string& file);
    /// Throws a ContentError when `doc` nests deeper than kMaxDocumentDepth levels.
    static void CheckDepth(const nlohmann::json& doc, const std::string& file);

    /// What went wrong, in a message's words: "expected a string, found a number" for a type
    /// error, the library's text without its "[json.exception...]" prefix otherwise.
    static std::string Describe(const nlohmann::json::exception& e);
};

}  // namespace engine
