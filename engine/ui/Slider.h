#pragma once
// Slider: a value between minValue and maxValue picked by pressing or dragging along the control.
//
// fillRect is stretched from the start to the value, handleRect sits at the value (both by their
// anchors, inside their parents, which are the "fill area" and "handle slide area"). A press on
// the handle keeps the grab offset, so the value does not jump; a press elsewhere moves the value
// there. wholeNumbers rounds to integers. onValueChanged receives the new value (a float) on every
// change; SetValueWithoutNotify changes it silently. Changing the range clamps the value (raising
// the event when it moves).

#include "engine/reflect/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    ENGINE_TYPE(Slider, Selectable)
public:
    HandlerList onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    /// Places the fill and the handle for the current value (after assigning them in code).
    void RefreshVisuals() { UpdateVisuals(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Vector2 grabOffset_;
};

}  // namespace engine
