#pragma once
// PointerReleaseNotifier: raises onReleased when a press on its object is let go — the pointer
// lifted, or a drag that began on it ended. Controls whose own component keeps those events to
// itself (a slider) get one beside them to tell others.

#include "engine/core/Behaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventHandlers.h"

namespace OrvoGames::OrvoConsole::Layout {

class PointerReleaseNotifier : public engine::Behaviour,
                               public engine::IPointerUpHandler,
                               public engine::IEndDragHandler {
    ENGINE_TYPE(PointerReleaseNotifier, engine::Behaviour)
public:
    engine::HandlerList onReleased;

    void OnPointerUp(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<PointerReleaseNotifier>& t);
};

}  // namespace OrvoGames::OrvoConsole::Layout
