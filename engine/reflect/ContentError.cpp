#include "engine/reflect/ContentError.h"

namespace engine {

namespace {

// Every part is cut: a problem can quote values, and a path or a file name can come from content.
constexpr size_t kPartLength = 400;

std::string Compose(const std::string& file, const std::string& path, const std::string& problem) {
    return ContentError::Excerpt(file, kPartLength) + ": at " +
           (path.empty() ? std::string("/") : ContentError::Excerpt(path, kPartLength)) + ": " +
           ContentError::Excerpt(problem, 2 * kPartLength);
}

}  // namespace

// The base initialises first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(Compose(file, jsonPath, problem)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

std::string ContentError::Excerpt(std::string_view text, size_t maxLength) {
    const bool cut = text.size() > maxLength;
    std::string out(cut ? text.substr(0, maxLength) : text);
    // A cut keeps whole UTF-8 characters: drop a trailing partial sequence.
    if (cut) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    }
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (cut) out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

}  // namespace engine
