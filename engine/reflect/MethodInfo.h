#pragma once
// MethodInfo: a reflected operation that can be called by name with boxed arguments — how handler
// lists made in content files and the developer console's action buttons reach code.

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/Mark.h"

namespace engine {

class TypeInfo;

struct MethodInfo {
    std::string name;
    bool isStatic = false;
    bool isPublic = true;
    std::vector<const TypeInfo*> parameters;
    const TypeInfo* returnType = nullptr;  // null for void
    std::function<std::any(void* instance, std::span<const std::any> args)> call;
    std::vector<std::shared_ptr<const Mark>> marks;

    /// Calls the method on `instance` (a pointer to the declaring type; ignored when static).
    /// Throws std::invalid_argument when the number of arguments differs from the parameters, and
    /// std::bad_any_cast when an argument has another type. Whatever the method throws passes
    /// through.
    std::any Invoke(void* instance, std::span<const std::any> args = {}) const;
};

}  // namespace engine
