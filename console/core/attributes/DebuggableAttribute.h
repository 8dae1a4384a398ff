#pragma once
// The marks that publish a member to the developer console. Code carries them without depending on
// the console: this header needs only the engine's reflection.
//
//     static void Reflect(engine::TypeBuilder<PlayerController>& t) {
//         t.Field("speed", &PlayerController::speed).Mark<DebuggableFieldAttribute>("Player");
//         t.StaticMethod("Reset", &Reset).Mark<DebuggableActionAttribute>("General");
//     }
//
// DebuggableFieldAttribute goes on fields and properties (several per member are allowed: one
// listing per group of each), DebuggableActionAttribute on parameterless methods. A mark without
// group names lists the member in the unnamed group "". Only public members are found. The
// discovery pass (ReflectionCore) turns every marked member into a console record.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Mark.h"

namespace OrvoGames::OrvoConsole::Core::Attributes {

class DebuggableAttribute : public engine::Mark {
public:
    /// The groups under which the member is listed; empty lists it in the unnamed group.
    const std::vector<std::string>& Groups() const { return groups_; }

protected:
    DebuggableAttribute() = default;
    explicit DebuggableAttribute(std::vector<std::string> groups) : groups_(std::move(groups)) {}

private:
    std::vector<std::string> groups_;
};

/// Publishes a field or property under each of the groups given.
class DebuggableFieldAttribute : public DebuggableAttribute {
public:
    template <class... Groups>
    explicit DebuggableFieldAttribute(Groups&&... groups)
        : DebuggableAttribute(std::vector<std::string>{std::string(groups)...}) {}
};

/// Publishes a parameterless method as a button under each of the groups given.
class DebuggableActionAttribute : public DebuggableAttribute {
public:
    template <class... Groups>
    explicit DebuggableActionAttribute(Groups&&... groups)
        : DebuggableAttribute(std::vector<std::string>{std::string(groups)...}) {}
};

}  // namespace OrvoGames::OrvoConsole::Core::Attributes
