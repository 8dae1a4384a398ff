#pragma once
// CodeModule: a named unit of code (the engine's parts, the publisher's packages, the game) and the
// types it defines, in definition order. Modules are how content files find types by name and how
// tools walk every type of the program.
//
//     void RegisterGameTypes() {
//         engine::TypeRegistry::Instance().Register("Crewfall", "1.0.0", [](engine::CodeModule& m)
//         {
//             m.Add<LevelManager>("LevelManager");
//             m.AddEnum<Datakeys>("Datakeys", {{"CurrentLevel", Datakeys::CurrentLevel}, ...});
//         });
//     }

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/TypeOf.h"

namespace engine {

class CodeModule {
public:
    CodeModule(std::string name, std::string version);

    const std::string& name() const { return name_; }
    const std::string& version() const { return version_; }
    /// The module's name followed by its version: "Crewfall, Version=1.0.0".
    std::string fullName() const;
    /// The module's types in the order they were added.
    const std::vector<const TypeInfo*>& types() const { return types_; }

    /// Adds T under its qualified name ("OrvoGames::Internal::DataBank::ScriptableEvent"). Adding a
    /// type twice keeps the first place; a type belongs to one module only.
    template <class T>
    CodeModule& Add(std::string_view fullTypeName) {
        AddType(const_cast<TypeInfo&>(TypeOf<T>()), std::string(fullTypeName));
        return *this;
    }

    template <class E>
    requires std::is_enum_v<E> CodeModule& AddEnum(
        std::string_view fullTypeName, std::initializer_list<std::pair<const char*, E>> members) {
        std::vector<std::pair<std::string, std::int64_t>> list;
        for (const auto& [n, v] : members) list.emplace_back(n, static_cast<std::int64_t>(v));
        auto& info = const_cast<TypeInfo&>(TypeOf<E>());
        info.SetEnumMembers(std::move(list));
        AddType(info, std::string(fullTypeName));
        return *this;
    }

    /// The same, with the members as a list built at run time (an enumeration with a names table).
    template <class E>
    requires std::is_enum_v<E> CodeModule& AddEnum(
        std::string_view fullTypeName, std::vector<std::pair<std::string, std::int64_t>> members) {
        auto& info = const_cast<TypeInfo&>(TypeOf<E>());
        info.SetEnumMembers(std::move(members));
        AddType(info, std::string(fullTypeName));
        return *this;
    }

private:
    void AddType(TypeInfo& type, std::string fullTypeName);

    std::string name_;
    std::string version_;
    std::vector<const TypeInfo*> types_;
};

}  // namespace engine
