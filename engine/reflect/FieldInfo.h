#pragma once
// FieldInfo: one reflected data member — its name, type, flags, marks and how to reach it inside an
// instance of the type that declares it.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Mark.h"

namespace engine {

class TypeInfo;

enum class FieldFlags : unsigned {
    None = 0,
    /// Read from and written to content files, copied by Instantiate, shown in snapshots.
    Serialized = 1,
    /// Visible to tools that list public members (the developer console).
    Public = 2,
    Static = 4,
    /// Written into snapshots (`--snapshot`) although not serialised: run-time state that outside
    /// tools check, but that content files never set and copies never take over.
    Shown = 8,
    Default = Serialized | Public,
};
constexpr FieldFlags operator|(FieldFlags a, FieldFlags b) {
    return FieldFlags(unsigned(a) | unsigned(b));
}
constexpr bool HasFlag(FieldFlags set, FieldFlags flag) {
    return (unsigned(set) & unsigned(flag)) != 0;
}

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    FieldFlags flags = FieldFlags::Default;
    /// Address of the field inside `instance`, a pointer to the declaring type (ignored for
    /// statics).
    std::function<void*(void* instance)> address;
    std::vector<std::shared_ptr<const Mark>> marks;

    bool serialized() const { return HasFlag(flags, FieldFlags::Serialized); }
    bool isPublic() const { return HasFlag(flags, FieldFlags::Public); }
    bool isStatic() const { return HasFlag(flags, FieldFlags::Static); }
    bool shown() const { return HasFlag(flags, FieldFlags::Shown); }

    /// The field's value, boxed as its own C++ type.
    std::any Get(void* instance) const;
    /// Writes a boxed value of the field's own C++ type; a different type throws std::bad_any_cast.
    void Set(void* instance, const std::any& value) const;
};

}  // namespace engine
