#pragma once
// CameraTargetSetter: binds the virtual camera on its object to the player character once the
// character exists. At the end of the first frame (PlayerController::Instance is set by then) it
// makes the player the follow and/or look-at target and, with `earlySet`, snaps the camera to the
// player's position plus the follow offset, keeping this object's rotation, so that the first
// frame rendered afterwards already shows the camera in place instead of travelling there.
//
// A missing virtual camera or player, or `earlySet` on a camera whose body keeps no offset from
// its target, is reported once and the rest of the binding still happens.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class CameraTargetSetter : public engine::Behaviour {
    ENGINE_TYPE(CameraTargetSetter, engine::Behaviour)
public:
    /// Make the player the camera's follow target.
    bool setFollow = false;
    /// Make the player the camera's look-at target.
    bool setLookAt = false;
    /// Snap the camera to its final place at once instead of letting it travel there.
    bool earlySet = false;

    static void Reflect(engine::TypeBuilder<CameraTargetSetter>& t);

protected:
    void Start() override;

private:
    engine::Routine BindToPlayer();
};
