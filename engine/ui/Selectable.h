#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider, InputField) — the interactable
// switch and the colour tint of a target graphic that shows the control's state: normal,
// highlighted (pointer over it), pressed, selected (being edited) or disabled. The tint is a
// multiplier over the graphic's own colour, applied at once.

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class RectTransform;

enum class SelectionTransition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_TYPE(Selectable, Behaviour)
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;
    /// The graphic that shows the state (the object's own graphic when unset).
    Ref<Graphic> targetGraphic;

    SelectionState currentState() const;
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateTransition();

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;

private:
    bool interactable_ = true;
};

}  // namespace engine
