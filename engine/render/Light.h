#pragma once
// Light: the scene's directional light — it shines along its object's forward axis. The renderer
// uses the first enabled one; with none, surfaces are lit from straight above at a soft default.
// Shadows are soft blobs under the renderers that cast them.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    ENGINE_TYPE(Light, Component)
public:
    Color color = Color::white();
    float intensity = 1;
    /// The light that reaches every surface regardless of direction.
    Color ambientColor{0.38f, 0.40f, 0.46f, 1};
    /// None turns the blob shadows off; Hard and Soft both draw soft blobs.
    LightShadows shadows = LightShadows::Soft;
    /// Darkness of the shadow centre, 0..1.
    float shadowStrength = 0.55f;

    /// The first enabled light, or null.
    static Light* main();

    ~Light() override;
    static void Reflect(TypeBuilder<Light>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
