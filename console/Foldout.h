#pragma once
// Foldout: turns a fold toggle's arrow — pointing down (no rotation) while the toggle is on,
// pointing right (-90 degrees about the screen axis) while it is off. Listens while enabled.

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole {

class Foldout : public engine::Behaviour {
    ENGINE_TYPE(Foldout, engine::Behaviour)
public:
    /// The arrow.
    engine::Ref<engine::Graphic> foldoutImage;

    static void Reflect(engine::TypeBuilder<Foldout>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Turn(bool isOn);
    engine::Ref<engine::Toggle> _toggle;
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole
