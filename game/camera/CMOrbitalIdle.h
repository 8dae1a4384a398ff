#pragma once
// CMOrbitalIdle: keeps an orbiting virtual camera circling slowly around its target (the menu and
// end-of-level view). At creation it takes the camera's orbital body and, with `_startOnAwake`,
// puts the heading at its maximum; every frame it feeds the orbit a small constant input.
//
// The virtual camera on the same object must use the orbital body: anything else is a set-up
// failure, reported at creation, after which the component does nothing.

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/vcam/VirtualCamera.h"

class CMOrbitalIdle : public engine::Behaviour {
    ENGINE_TYPE(CMOrbitalIdle, engine::Behaviour)
public:
    /// The constant orbit input fed every frame (a fraction of the axis's top speed).
    static constexpr float kIdleInput = 0.05f;

    /// Bound in the editor: put the orbit's heading at its maximum.
    void StartOrbit();

    static void Reflect(engine::TypeBuilder<CMOrbitalIdle>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    /// Start the orbit at creation.
    bool _startOnAwake = false;
    /// The camera whose body is the orbital one (found at creation, not serialised).
    engine::Ref<engine::VirtualCamera> _orbitalCM;
};
