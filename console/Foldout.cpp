/*
 * Ties an arrow's rotation to the toggle on the same object: Awake finds the toggle, and the
 * listener lives from OnEnable to OnDisable.
 */
#include "console/Foldout.h"

#include <any>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole {

void Foldout::Awake() {
    _toggle = GetComponent<engine::Toggle>();
}

void Foldout::OnEnable() {
    listener_ = _toggle->onValueChanged.AddListener(
        [this](std::span<const std::any> a) { Turn(std::any_cast<bool>(a[0])); });
}

void Foldout::OnDisable() {
    // The handler captures this object, so it is taken off the toggle by its saved id.
    if (_toggle) _toggle->onValueChanged.RemoveListener(listener_);
}

// The angle is absolute, so repeating a state does not turn the arrow further.
void Foldout::Turn(bool isOn) {
    foldoutImage->transform()->SetLocalRotation(
        engine::Quaternion::Euler(0, 0, isOn ? 0.0f : -90.0f));
}

void Foldout::Reflect(engine::TypeBuilder<Foldout>& t) {
    t.Field("foldoutImage", &Foldout::foldoutImage);
}

}  // namespace OrvoGames::OrvoConsole
