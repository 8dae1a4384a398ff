#pragma once
// Activator: the console's hidden gesture. On a button of the console asset, it raises OnActivated
// when its button has been clicked three times within 1.0 s of game time; every further click
// within that window raises it again. The asset connects OnActivated to OrvoConsole.ToggleConsole.
// While game time is frozen, any three clicks count, however far apart in real time.

#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Button.h"

namespace OrvoGames::OrvoConsole {

class Activator : public engine::Behaviour {
    ENGINE_TYPE(Activator, engine::Behaviour)
public:
    static constexpr float kWindowSeconds = 1.0f;
    static constexpr size_t kClicks = 3;

    engine::Ref<engine::Button> button;
    engine::HandlerList OnActivated;

    /// One click of the button (also callable directly).
    void Click();

    static void Reflect(engine::TypeBuilder<Activator>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::deque<float> _clicks;
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole
