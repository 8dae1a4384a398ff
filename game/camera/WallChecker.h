#pragma once
// WallChecker: keeps the player visible through the walls. Every 0.2 s it casts a ray from the
// camera toward the player, 50 units long, against the walls' physics layer 0; the first wall hit
// gets its own material instance faded to alpha 0.2 (other walls sharing the material keep
// theirs), and the wall faded before comes back to alpha 1 when the ray hits another wall or
// nothing. At most one wall is faded at a time.
//
// Scene set-up: on the object that carries the rendering camera. Walls are on layer 0 with their
// MeshRenderer on the collider's object or below it, and a material whose shader shows alpha;
// floors and other objects the ray may meet are on other layers. Trigger volumes are not walls:
// they hide nothing, so the ray passes through them.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Ref.h"
#include "engine/render/MeshRenderer.h"

class WallChecker : public engine::Behaviour {
    ENGINE_TYPE(WallChecker, engine::Behaviour)
public:
    /// Seconds between two checks.
    static constexpr float kCheckInterval = 0.2f;
    /// How far the ray reaches (it does not stop at the player).
    static constexpr float kRayLength = 50.0f;
    /// Layer mask of the walls: layer 0 only.
    static constexpr int kWallMask = 1;
    static constexpr float kFadedAlpha = 0.2f;

    // -- Run time (not serialised) --
    /// The player character's transform, found on the first frame.
    engine::Ref<engine::Transform> playerTransform;
    /// The wall currently faded, or none.
    engine::Ref<engine::MeshRenderer> lastCheckObjectRenderer;

    static void Reflect(engine::TypeBuilder<WallChecker>& t);

protected:
    void Start() override;

private:
    engine::Routine CheckWallsForever();
    void CheckWall();
    void ClearLastObject();
    /// Every wall's own material made ahead, so that fading one in play takes nothing from the
    /// heap (see Renderer::PrepareMaterial).
    void PrepareWalls();
    /// The player's transform, looked for again while there is none (a player made later).
    engine::Transform* Player();
};
