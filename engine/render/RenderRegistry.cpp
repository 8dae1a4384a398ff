/*
 * Holds the shared lists as function-local statics, each built on first use, so components can
 * reach them whatever the order of static initialisation. Callers get the list itself and edit it
 * in place; the pointers in it are not owned.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Room.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<Light*>& RenderRegistry::lights() {
    static std::vector<Light*> list;
    return list;
}
std::vector<Renderer*>& RenderRegistry::renderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderRegistry::particleSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<Renderer*>& RenderRegistry::dormant() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Renderer*>& RenderRegistry::setAside() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderRegistry::setAsideParticleSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<Renderer*>& RenderRegistry::created() {
    static std::vector<Renderer*> list;
    return list;
}

// The room asked for is a total, not an addition: 40 enabled, 10 dormant and 5 set aside ask for
// 55.
void RenderRegistry::KeepRoomForWaiting() {
    SetAsideRoom(renderers(), renderers().size() + dormant().size() + setAside().size());
    SetAsideRoom(particleSystems(), particleSystems().size() + setAsideParticleSystems().size());
}

}  // namespace engine
