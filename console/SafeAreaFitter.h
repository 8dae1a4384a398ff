#pragma once
// SafeAreaFitter: keeps the console panel out of the screen's unsafe margins (notches, rounded
// corners). Its rectangle's bottom offset becomes the safe area's bottom edge and its top offset
// the distance from the safe area's top to the screen's top; horizontal offsets (the menu slide)
// are kept. It fits when created and again whenever the device orientation changes.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

class SafeAreaFitter : public engine::Behaviour {
    ENGINE_TYPE(SafeAreaFitter, engine::Behaviour)
public:
    /// Applies the safe area now.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    // Empty until the first orientation is known.
    std::optional<engine::ScreenOrientation> _deviceOrientation;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace OrvoGames::OrvoConsole
