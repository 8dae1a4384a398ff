/*
 * Hands the type registry a callback that describes the navigation enumerations and the two
 * component types under their "engine::" names, all within one module called "engine.nav".
 */
#include "engine/nav/NavModule.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterNavModule() {
    TypeRegistry::Instance().Register("engine.nav", "1.0.0", [](CodeModule& m) {
        // Values are registered by these strings, so renaming a C++ enumerator alone leaves its
        // registered name unchanged.
        m.AddEnum<NavMeshCollectObjects>(
            "engine::NavMeshCollectObjects",
            {{"Children", NavMeshCollectObjects::Children}, {"All", NavMeshCollectObjects::All}});
        m.AddEnum<NavMeshPathStatus>("engine::NavMeshPathStatus",
                                     {{"PathComplete", NavMeshPathStatus::PathComplete},
                                      {"PathPartial", NavMeshPathStatus::PathPartial},
                                      {"PathInvalid", NavMeshPathStatus::PathInvalid}});
        m.Add<NavMeshSurface>("engine::NavMeshSurface");
        m.Add<NavMeshAgent>("engine::NavMeshAgent");
    });
}

}  // namespace engine
