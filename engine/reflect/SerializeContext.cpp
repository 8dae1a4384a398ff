/*
 * Tracks the position in a JSON document as a stack of path segments and turns problems into
 * ContentErrors that name file and path. Scopes push a segment when made and pop it when
 * destroyed, so they must nest. Fail throws while the path is still in place; exceptions from the
 * JSON library or from allocation carry no path, so the scopes record it during unwinding for
 * TranslateCurrentException to use.
 */
#include "engine/reflect/SerializeContext.h"

#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/Object.h"

namespace engine {

SerializeContext::SerializeContext(std::string file) : file_(std::move(file)) {}

void SerializeContext::WriteReference(const Object* target, nlohmann::json& out) {
    if (!target) {
        out = nullptr;
        return;
    }
    out = nlohmann::json{{"instance", target->GetInstanceID()}};
}

Object* SerializeContext::ReadReference(const nlohmann::json& in, const TypeInfo&) {
    if (in.is_null()) return nullptr;
    FailExpected("null (references cannot be resolved here)", in);
}

void SerializeContext::FailExpected(std::string_view what, const nlohmann::json& found) const {
    Fail("expected " + std::string(what) + ", found " + Describe(found));
}

void SerializeContext::Fail(std::string problem) const {
    throw ContentError(file_, jsonPath(), std::move(problem));
}

std::string SerializeContext::jsonPath() const {
    std::string out;
    // Segments were escaped when pushed, so joining is enough: OnInvoked, 0, target gives
    // /OnInvoked/0/target. The document root gives an empty string.
    for (const auto& p : path_) out += "/" + p;
    return out;
}

std::string SerializeContext::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "the string \"" + ContentError::Excerpt(value.get<std::string>()) + "\"";
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "the number " + value.dump();
        default:
            return "an unsupported value";
    }
}

void SerializeContext::TranslateCurrentException() const {
    try {
        // Rethrows the exception being handled, so this may only be called from within a catch
        // block; with none active the program terminates. Types not caught below pass through
        // unchanged.
        throw;
    } catch (const nlohmann::json::exception& e) {
        FailAtFailure(ContentJson::Describe(e));
    } catch (const std::bad_alloc&) {
        FailAtFailure("the values are too large to load");
    } catch (const std::length_error&) {
        FailAtFailure("the values are too large to load");
    }
}

void SerializeContext::FailAtFailure(const std::string& problem) const {
    std::string at;
    // By the time a catch block runs, the scopes inside its try have popped their segments and
    // path_ is too short. It serves only when no scope recorded a failure.
    for (const auto& p : failureRecorded_ ? failurePath_ : path_) at += "/" + p;
    throw ContentError(file_, at, problem);
}

SerializeContext::Scope::Scope(SerializeContext& ctx, std::string_view key)
    : ctx_(ctx), uncaught_(std::uncaught_exceptions()) {
    // JSON pointer escaping keeps paths unambiguous for keys holding '/' or '~'.
    std::string escaped;
    // For example, the key a/b~c becomes a~1b~0c.
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    ctx_.path_.push_back(std::move(escaped));
}

SerializeContext::Scope::Scope(SerializeContext& ctx, size_t index)
    : ctx_(ctx), uncaught_(std::uncaught_exceptions()) {
    ctx_.path_.push_back(std::to_string(index));
}

SerializeContext::Scope::~Scope() {
    // Comparing with the count taken at construction detects an exception that began during this
    // scope, even if another was already unwinding. The innermost scope is destroyed first and
    // records the full path before popping; outer ones then leave it alone.
    if (!ctx_.failureRecorded_ && std::uncaught_exceptions() > uncaught_) {
        ctx_.failurePath_ = ctx_.path_;
        ctx_.failureRecorded_ = true;
    }
    ctx_.path_.pop_back();
}

}  // namespace engine
