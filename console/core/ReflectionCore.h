#pragma once
// ReflectionCore: finds every member marked for the console in the program's own code modules and
// registers one PropertyMeta per mark and group in the DebugConsole.
//
// The scan walks the modules of the engine's TypeRegistry, less the platform's own (see
// kExcludedModulePrefixes): for every type in definition order, its public fields (instance and
// static, its own first, then inherited), properties and methods. A marked member inherited by
// several scanned types is registered again for each, so the record ends with the target type of
// the last one in scan order. Non-public members are never found. A marked method with parameters
// is registered all the same; invoking it fails with std::invalid_argument.
//
// The module list is taken on first use and kept: modules registered afterwards are never scanned.
// LoadDebuggableData runs once per creation of the live debug panel; a second call registers every
// member again, in place.

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class CodeModule;
}

namespace OrvoGames::OrvoConsole {

namespace Core::Attributes {
class DebuggableAttribute;
}
struct PropertyMeta;

class ReflectionCore {
public:
    /// Full-name prefixes of the platform's own modules, tested in this order: the engine's core
    /// module, the engine's editor modules, the system libraries, every other engine module, the
    /// language runtime.
    static constexpr std::array<std::string_view, 5> kExcludedModulePrefixes = {
        "engine.core", "engine.editor", "system.", "engine", "runtime."};

    /// Registers every marked member of every eligible module.
    static void LoadDebuggableData();

    /// Forgets the cached module list. For tests only, which register modules of their own.
    static void ResetForTesting();

private:
    static const std::vector<const engine::CodeModule*>& EligibleAssemblies();
    static void AddDebuggableItem(const Core::Attributes::DebuggableAttribute& attribute,
                                  const PropertyMeta& propertyMeta);
};

}  // namespace OrvoGames::OrvoConsole
