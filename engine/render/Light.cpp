/*
 * Keeps enabled lights in the shared RenderRegistry list: enabling adds one, disabling or
 * destruction takes it out, and main() reads the front.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

// Removes the pointer here too, so main() cannot return a light destroyed without OnDisable.
Light::~Light() {
    RenderRegistry::Remove(RenderRegistry::lights(), this);
}

Light* Light::main() {
    auto& list = RenderRegistry::lights();
    return list.empty() ? nullptr : list.front();
}

void Light::OnEnable() {
    RenderRegistry::Add(RenderRegistry::lights(), this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::lights(), this);
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("ambientColor", &Light::ambientColor);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine
