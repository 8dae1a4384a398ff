#pragma once
// PropertyInfo: a reflected getter/setter pair. Either side may be missing: a property without a
// setter is read-only, one without a getter is write-only.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Mark.h"

namespace engine {

class TypeInfo;

struct PropertyInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    bool isPublic = true;
    bool getterIsStatic = false;
    bool setterIsStatic = false;
    /// Both take a pointer to an instance of the declaring type (ignored when static).
    std::function<std::any(void* instance)> get;
    std::function<void(void* instance, const std::any& value)> set;
    std::vector<std::shared_ptr<const Mark>> marks;

    bool canRead() const { return static_cast<bool>(get); }
    bool canWrite() const { return static_cast<bool>(set); }
};

}  // namespace engine
