/*
 * Turns a content file or text into a JSON value, or throws a ContentError that carries the
 * caller's name for the document. Read chains ReadText, which checks and loads the bytes, into
 * Parse, which enforces the nesting limit while parsing. CheckDepth applies the same limit to a
 * value already in memory, and Describe rewords library exceptions for messages.
 */
#include "engine/reflect/ContentJson.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "engine/reflect/ContentError.h"

namespace engine {

using json = nlohmann::json;

namespace {

std::string TooDeep() {
    return "the document nests arrays and objects deeper than " +
           std::to_string(ContentJson::kMaxDocumentDepth) + " levels";
}

// The library's messages start with "[json.exception.type_error.302] "; the id helps nobody.
std::string WithoutPrefix(const char* what) {
    // "[json.exception.type_error.302] type must be string" becomes "type must be string". Text
    // without a leading '[' or a closing "] " passes through whole.
    std::string text(what);
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

}  // namespace

json ContentJson::Parse(std::string_view text, const std::string& file) {
    // The callback sees the depth of every container as it opens, so a too deep document is
    // refused before it is built. The parser itself keeps its own stack on the heap.
    const json::parser_callback_t limitDepth = [&file](int depth, json::parse_event_t event,
                                                       json&) {
        // The root container opens at depth 0, so depth 256 is the 257th level and the first one
        // refused. ContentError is not a json::exception, so it passes both handlers below
        // unchanged.
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxDocumentDepth)
            throw ContentError(file, "", TooDeep());
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so this handler has to come before the general
        // one.
        throw ContentError(
            file, "", "not valid JSON: " + ContentError::Excerpt(WithoutPrefix(e.what()), 200));
    } catch (const json::exception& e) {
        // A number beyond a double's range (1e309) is the one other refusal of the parser.
        throw ContentError(
            file, "",
            "a value is out of range: " + ContentError::Excerpt(WithoutPrefix(e.what()), 200));
    }
}

std::string ContentJson::ReadText(const std::filesystem::path& path, const std::string& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ContentError(file, "", "the file is missing (looked for " + path.string() + ")");
    if (!std::filesystem::is_regular_file(status))
        throw ContentError(file, "", "is not a file (" + path.string() + ")");
    // The size is checked before any byte is loaded, so an oversized file costs no memory. A file
    // of exactly kMaxDocumentBytes is still accepted.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw ContentError(file, "", "cannot be read: " + ec.message());
    if (size > kMaxDocumentBytes)
        throw ContentError(file, "",
                           "the file is too large (" + std::to_string(size) + " bytes, at most " +
                               std::to_string(kMaxDocumentBytes) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot be read (" + path.string() + ")");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ContentError(file, "", "cannot be read (" + path.string() + ")");
    return text;
}

json ContentJson::Read(const std::filesystem::path& path, const std::string& file) {
    return Parse(ReadText(path, file), file);
}

void ContentJson::CheckDepth(const json& doc, const std::string& file) {
    // Iterative: this guards against documents deep enough to overflow a recursive walk.
    std::vector<std::pair<const json*, int>> stack{{&doc, 1}};
    while (!stack.empty()) {
        // The pair is copied out, because pop_back destroys the stack's own element.
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured()) continue;
        // The root counts as 1 here, against 0 in Parse's callback, so both accept 256 levels and
        // refuse the 257th, even when that container is empty.
        if (depth > kMaxDocumentDepth) throw ContentError(file, "", TooDeep());
        for (const json& child : *value) stack.emplace_back(&child, depth + 1);
    }
}

std::string ContentJson::Describe(const json::exception& e) {
    const std::string text = WithoutPrefix(e.what());
    // "type must be string, but is number" yields "expected a string, found a number". Messages of
    // another shape fall through to the excerpt below.
    static const std::regex typeMismatch("type must be (\\w+), but is (\\w+)");
    std::smatch m;
    if (std::regex_search(text, m, typeMismatch)) {
        const auto article = [](const std::string& word) {
            return std::string(word.find_first_of("aeiou") == 0 ? "an " : "a ") + word;
        };
        return "expected " + article(m[1]) + ", found " + article(m[2]);
    }
    return ContentError::Excerpt(text, 200);
}

}  // namespace engine
