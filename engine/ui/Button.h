#pragma once
// Button: a selectable that raises onClick when pressed and released over it while interactable.

#include "engine/reflect/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Button, Selectable)
public:
    HandlerList onClick;

    void OnPointerClick(PointerEventData& e) override;

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
