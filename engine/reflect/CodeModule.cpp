/*
 * Builds a module's ordered type list and tells each added type which module and full name it
 * carries.
 */
#include "engine/reflect/CodeModule.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

CodeModule::CodeModule(std::string name, std::string version)
    : name_(std::move(name)), version_(std::move(version)) {}

std::string CodeModule::fullName() const {
    return name_ + ", Version=" + version_;
}

void CodeModule::AddType(TypeInfo& type, std::string fullTypeName) {
    // A repeated add returns before SetRegistration, so the first full name stays as well as the
    // first place.
    if (std::find(types_.begin(), types_.end(), &type) != types_.end()) return;
    if (type.module() && type.module() != this) {
        throw std::logic_error("type " + type.fullName() + " is already in module " +
                               type.module()->name());
    }
    type.SetRegistration(this, std::move(fullTypeName));
    types_.push_back(&type);
}

}  // namespace engine
