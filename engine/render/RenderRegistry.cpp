#include "engine/render/RenderRegistry.h"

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

}  // namespace engine
