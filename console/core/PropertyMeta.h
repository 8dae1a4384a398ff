#pragma once
// PropertyMeta: the console registry's record of one published value or action — a name, the value
// type (which picks the widget), the type it was found on (which finds a live target) and the three
// accessors. Values travel boxed in std::any as their own C++ type; targets are engine objects
// (null for static members). Copied by value; its hash is the hash of its name.

#include <any>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Object;
class TypeInfo;
}  // namespace engine

namespace OrvoGames::OrvoConsole {

struct PropertyMeta {
    std::string propertyName;
    const engine::TypeInfo* propertyType = nullptr;
    const engine::TypeInfo* targetType = nullptr;
    bool isStatic = false;
    /// Writes the member on the target; empty for read-only properties and methods.
    std::function<void(engine::Object* target, const std::any& value)> Set;
    /// Reads the member from the target; empty for write-only properties and methods.
    std::function<std::any(engine::Object* target)> Get;
    /// Calls the published method; empty for fields and properties.
    std::function<void(engine::Object* target)> Invoke;
};

}  // namespace OrvoGames::OrvoConsole

template <>
struct std::hash<OrvoGames::OrvoConsole::PropertyMeta> {
    std::size_t operator()(const OrvoGames::OrvoConsole::PropertyMeta& p) const noexcept {
        return std::hash<std::string>{}(p.propertyName);
    }
};
