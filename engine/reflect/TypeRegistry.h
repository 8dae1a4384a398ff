#pragma once
// TypeRegistry: every code module of the process, in the order they were registered, and look-up of
// types by name. Registration is explicit (each module has one function listing its types), because
// static initialisers in static libraries are silently dropped by the linker.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/CodeModule.h"

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    /// Creates module `name` and runs `fill` on it, once per process; later calls do nothing and
    /// return the existing module.
    CodeModule& Register(std::string_view name, std::string_view version,
                         const std::function<void(CodeModule&)>& fill);

    /// The module named `name`, created (with `version`) when it does not exist yet. Several folders of
    /// one package add their types to the same module this way, each from its own registration call.
    CodeModule& Module(std::string_view name, std::string_view version = "1.0.0");

    /// Modules in registration order.
    const std::vector<std::unique_ptr<CodeModule>>& modules() const { return modules_; }
    const CodeModule* FindModule(std::string_view name) const;

    /// A type by its qualified name, or by its short name when that is unique. Null when not found;
    /// `error`, when given, then says why (unknown, or which types share the short name).
    const TypeInfo* FindType(std::string_view name, std::string* error = nullptr) const;

private:
    std::vector<std::unique_ptr<CodeModule>> modules_;
};

}  // namespace engine
