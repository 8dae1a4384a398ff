#pragma once
// SerializeContext: what reading or writing reflected values needs beyond the values themselves —
// where we are in the file (for error messages) and how references to other objects are written and
// resolved. Scene loading, prefab instancing, copying and snapshots each supply their own reference
// policy by deriving from this class.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class TypeInfo;

class SerializeContext {
public:
    explicit SerializeContext(std::string file);
    virtual ~SerializeContext() = default;

    /// Writes a reference to `target` (may be null). The default writes null for no target and
    /// {"instance": id} otherwise, which is enough for snapshots.
    virtual void WriteReference(const Object* target, nlohmann::json& out);

    /// Resolves a serialised reference to an object that must be of type `expected` (or derived).
    /// Null JSON means no reference. The default accepts only null; anything else fails.
    virtual Object* ReadReference(const nlohmann::json& in, const TypeInfo& expected);

    /// True when writing also takes the fields marked FieldFlags::Shown (snapshots do; saving and
    /// copying do not).
    virtual bool writesShownFields() const { return false; }

    /// Throws a ContentError at the current path: "expected <what>, found <describe(found)>".
    [[noreturn]] void FailExpected(std::string_view what, const nlohmann::json& found) const;
    /// Throws a ContentError at the current path with the given problem.
    [[noreturn]] void Fail(std::string problem) const;

    const std::string& file() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }
    /// The current location as segments, to return to it later (loaders read in several passes).
    std::vector<std::string> SavePath() const { return path_; }
    void RestorePath(std::vector<std::string> path) { path_ = std::move(path); }
    /// The current location as a JSON pointer.
    std::string jsonPath() const;

    /// Enters a key or index of the document for the lifetime of the scope, so errors deeper down
    /// name the full path.
    class Scope {
    public:
        Scope(SerializeContext& ctx, std::string_view key);
        Scope(SerializeContext& ctx, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SerializeContext& ctx_;
    };

    /// A short description of a JSON value's kind, for messages ("a string", "an array", ...).
    static std::string Describe(const nlohmann::json& value);

private:
    std::string file_;
    std::vector<std::string> path_;
};

}  // namespace engine
