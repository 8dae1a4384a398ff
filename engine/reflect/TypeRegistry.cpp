/*
 * Keeps the process-wide list of code modules and answers look-ups over it by linear search.
 * Register and Module both find or create a module by name, and FindType then walks the types
 * those modules hold, so it sees only what has been registered before the call.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/reflect/ContentError.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

CodeModule& TypeRegistry::Register(std::string_view name, std::string_view version,
                                   const std::function<void(CodeModule&)>& fill) {
    for (auto& m : modules_)
        if (m->name() == name) return *m;
    // Added to the list before fill runs, so a look-up made from inside fill already finds it.
    // Each module has its own heap allocation, which keeps returned references valid when the
    // vector grows.
    modules_.push_back(std::make_unique<CodeModule>(std::string(name), std::string(version)));
    CodeModule& module = *modules_.back();
    if (fill) fill(module);
    return module;
}

CodeModule& TypeRegistry::Module(std::string_view name, std::string_view version) {
    return Register(name, version, nullptr);
}

const CodeModule* TypeRegistry::FindModule(std::string_view name) const {
    for (auto& m : modules_)
        if (m->name() == name) return m.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::FindType(std::string_view name, std::string* error) const {
    std::vector<const TypeInfo*> byShortName;
    for (auto& m : modules_) {
        for (const TypeInfo* t : m->types()) {
            if (t->fullName() == name) return t;
            if (t->name() == name) byShortName.push_back(t);
        }
    }
    // Reached only after every module was scanned without a qualified match, so a qualified name
    // wins over short names met earlier.
    if (byShortName.size() == 1) return byShortName.front();
    if (error) {
        if (byShortName.empty()) {
            *error = "unknown type \"" + ContentError::Excerpt(name) + "\"";
        } else {
            *error = "type name \"" + std::string(name) + "\" is ambiguous:";
            for (const TypeInfo* t : byShortName) *error += " " + t->fullName();
        }
    }
    return nullptr;
}

}  // namespace engine
