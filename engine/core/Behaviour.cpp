/*
 * Forwards a behaviour's routine calls to the running engine's scheduler, passing the behaviour as
 * the owner by which its routines can be stopped together.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("routine of {} not started: the object \"{}\" is inactive", GetType().name(),
                   objectName());
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    // Stopping does nothing when no engine is running, whereas starting on an active object goes
    // through Engine::Current(), which throws.
    if (Engine* e = Engine::TryCurrent()) e->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::TryCurrent()) e->routines().StopAll(this);
}

void Behaviour::Reflect(TypeBuilder<Behaviour>& t) {
    t.Method("StopAllCoroutines", &Behaviour::StopAllCoroutines);
}

}  // namespace engine
