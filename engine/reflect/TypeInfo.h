#pragma once
// TypeInfo: the reflected description of one C++ type. Every type that content files, copies,
// handler lists or tools can see has one, obtained with `TypeOf<T>()`:
//   - Value types (bool, numbers, strings, math types, handler lists) know how to read and write
//     themselves as JSON and how to box themselves into std::any.
//   - Enums carry their member names; JSON uses the names.
//   - Structs (plain data with a static Reflect function) and classes (derived from Object) carry
//   fields,
//     properties and methods in declaration order, and their base type.
//   - References (Ref<T>) and lists (std::vector<T>) know their target or element type.
// Members are collected lazily, the first time they are asked for, so types may refer to each other
// in any order.

#include <any>
#include <atomic>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/PropertyInfo.h"

namespace engine {

class CodeModule;
class CopyContext;
class Object;
class SerializeContext;

enum class TypeKind { Value, Enum, Struct, Class, Reference, List };

class TypeInfo {
public:
    /// How a value of this type moves between memory, JSON and std::any. `value` points at a T.
    struct ValueOps {
        void (*write)(const void* value, nlohmann::json& out, SerializeContext& ctx) = nullptr;
        void (*read)(void* value, const nlohmann::json& in, SerializeContext& ctx) = nullptr;
        std::any (*box)(const void* value) = nullptr;
        void (*unbox)(void* value, const std::any& boxed) = nullptr;
        std::any (*readBoxed)(const nlohmann::json& in, SerializeContext& ctx) = nullptr;
        /// `from` into `to` as `read(write(from))` would; false when that cannot be mirrored.
        bool (*copy)(const void* from, void* to, CopyContext& ctx) = nullptr;
    };

    TypeInfo(std::type_index id, TypeKind kind, std::string name);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    /// The short name ("Victim", "float", "Vector3").
    const std::string& name() const { return name_; }
    /// The qualified name given at registration ("OrvoGames::Internal::DataBank::DataBankProxy");
    /// the short name for types never registered in a module.
    const std::string& fullName() const { return fullName_.empty() ? name_ : fullName_; }
    /// The code module that registered the type, or null.
    const CodeModule* module() const { return module_; }
    TypeKind kind() const { return kind_; }
    std::type_index id() const { return id_; }

    /// The reflected base class, or null.
    const TypeInfo* base() const {
        const TypeInfo* b = base_.load(std::memory_order_acquire);
        return b ? b : ResolveBase();
    }
    /// True when this type is `other` or derives from it (through the declared bases). Inline:
    /// component look-ups ask it of every component they pass, every frame.
    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base())
            if (t == &other) return true;
        return false;
    }
    /// Objects: true when `o` is of this C++ type or derived from it, asked of the C++ type
    /// system. Agrees with `o.GetType().IsA(*this)` when every class declares its direct base,
    /// which is what keeps the fast look-ups right (a test checks every registered type).
    bool IsInstance(const Object& o) const { return setup_.isInstance && setup_.isInstance(&o); }

    /// Objects: whether a default instance can be made, and making one (owned by the caller).
    bool canCreate() const { return setup_.create != nullptr; }
    Object* Create() const;
    /// Objects: `o` as a pointer to this type; `o` must be of this type or derived from it.
    void* InstanceOf(Object& o) const;
    /// A pointer to an instance of this type seen as its ancestor `ancestor` (identity for
    /// `*this`).
    void* Upcast(void* instance, const TypeInfo& ancestor) const;

    /// Members declared on this type itself, in declaration order.
    const std::vector<FieldInfo>& fields() const;
    const std::vector<PropertyInfo>& properties() const;
    const std::vector<MethodInfo>& methods() const;

    /// Looks a member up on this type and then its bases. `owner`, when given, receives the
    /// declaring type.
    const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
    const PropertyInfo* FindProperty(std::string_view name, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo** owner = nullptr) const;

    /// Enums: members in declaration order.
    const std::vector<std::pair<std::string, std::int64_t>>& enumMembers() const { return enum_; }
    /// Lists: the element type; references: the target type.
    const TypeInfo* elementType() const;

    /// Writes every serialised field (bases first) of `instance`, a pointer to this type, into the
    /// JSON object `out`.
    void WriteFields(const void* instance, nlohmann::json& out, SerializeContext& ctx) const;
    /// Reads the JSON object `in` into the serialised fields of `instance`. Fields absent from `in`
    /// keep their values; a key that names no serialised field fails with a ContentError.
    void ReadFields(void* instance, const nlohmann::json& in, SerializeContext& ctx) const;

    /// Copies every serialised field (bases first) of `from` into `to`, both pointers to this type,
    /// giving what WriteFields into a document and ReadFields back would: fields neither written
    /// nor read (unserialised, shown only, static) keep `to`'s values, and a field that a
    /// derived type shadows with a serialised field of the same name is left alone, as the
    /// document holds only the derived one. See Copy for the values and the return value.
    bool CopyFields(const void* from, void* to, CopyContext& ctx) const;

    /// Copies the value `from` into `to` (both pointers to this type, not the same value) as
    /// Write then Read would, with `ctx` deciding where references point:
    ///   - numbers, strings, enums, math types: assigned, rotations normalised as a read does;
    ///   - structs: CopyFields;
    ///   - references: the target `ctx` maps them to (a destroyed target reads as null);
    ///   - lists: resized to the source's length and copied element by element; elements that
    ///     a read does not replace whole (structs, handler lists) start from their defaults
    ///     first, as the read's freshly made elements do;
    ///   - handler lists: their bindings, targets mapped; code-side listeners kept.
    /// Assignments go into `to`'s existing storage, so nothing is allocated when its strings and
    /// lists already have room (struct and handler-list elements of lists aside).
    /// Returns false, with `to` partly written, where the round trip would have failed (a
    /// number that is not finite, a reference `ctx` refuses, a handler without a target) or
    /// cannot be mirrored (a value type whose codec has no Copy): the caller then copies through
    /// a document instead.
    bool Copy(const void* from, void* to, CopyContext& ctx) const;

    /// Value transport for fields and arguments of this type. Struct types write their fields as a
    /// JSON object; enums their member name.
    void Write(const void* value, nlohmann::json& out, SerializeContext& ctx) const;
    void Read(void* value, const nlohmann::json& in, SerializeContext& ctx) const;
    std::any Box(const void* value) const;
    void Unbox(void* value, const std::any& boxed) const;
    /// Reads a JSON value into a new boxed value of this type (constant arguments of handler
    /// lists).
    std::any ReadBoxed(const nlohmann::json& in, SerializeContext& ctx) const;

    // -- Set-up, used by TypeOf and TypeBuilder only. --
    struct Setup {
        ValueOps ops;
        Object* (*create)() = nullptr;
        void* (*fromObject)(Object*) = nullptr;
        bool (*isInstance)(const Object*) = nullptr;
        void* (*toBase)(void*) = nullptr;
        const TypeInfo& (*base)() = nullptr;
        const TypeInfo& (*element)() = nullptr;
        void (*reflect)(TypeInfo&) = nullptr;
    };
    void Configure(const Setup& setup) { setup_ = setup; }
    void SetRegistration(const CodeModule* module, std::string fullName);
    void SetEnumMembers(std::vector<std::pair<std::string, std::int64_t>> members) {
        enum_ = std::move(members);
    }
    std::vector<FieldInfo>& mutableFields() { return fields_; }
    std::vector<PropertyInfo>& mutableProperties() { return properties_; }
    std::vector<MethodInfo>& mutableMethods() { return methods_; }

private:
    void EnsureReflected() const;
    const TypeInfo* ResolveBase() const;
    bool ShadowsFields() const;
    bool CopyShadowedFields(const void* from, void* to, CopyContext& ctx) const;

    std::type_index id_;
    TypeKind kind_;
    std::string name_;
    std::string fullName_;
    const CodeModule* module_ = nullptr;
    Setup setup_;
    std::vector<std::pair<std::string, std::int64_t>> enum_;
    std::vector<FieldInfo> fields_;
    std::vector<PropertyInfo> properties_;
    std::vector<MethodInfo> methods_;
    mutable std::atomic<const TypeInfo*> base_{nullptr};
    mutable bool reflected_ = false;
    mutable bool reflecting_ = false;
    // Whether a serialised field of a base shares its name with one of a derived type (-1: not
    // known yet); CopyFields then mirrors the document, which keeps only the derived one.
    mutable signed char shadowsFields_ = -1;
};

}  // namespace engine
