/*
 * Value changes run through Set, which clamps, stores, moves the visuals and raises the event, in
 * that order, so a handler sees the slider already updated. Pointer input takes a longer path:
 * UpdateDrag turns the screen point into a fraction of the track, and SetNormalizedValue maps that
 * onto the range. Drawing goes the other way, from value to fraction to anchors. The press stores
 * a grab offset that later drag events subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The result indexes vector components: 0 is x, 1 is y.
int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::Awake() {
    Selectable::Awake();
    // Reflection writes value_ directly, so it can be out of range here. Clamping it without Set
    // raises no event during start-up.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse order, and std::clamp is undefined when its low bound
    // exceeds its high one.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Ends here when the clamped value is unchanged, so dragging on past an end raises no repeated
    // events.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.InvokeWith(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range still works because the signs cancel:
    // from 10 to 0, value 4 gives -6 / -10 = 0.6.
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    // Set skips the visuals when the value stays the same, yet its fraction has moved: value 1 in
    // 0..1 sits at 1, but in 0..2 at 0.5.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    if (d == direction_) return;
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        // At n = 0.25 a reversed fill spans anchors 0.75 to 1, and the handle has both anchors at
        // 0.75. Anchors on the other axis are kept.
        min[a] = reversed() ? 1 - n : 0;
        max[a] = reversed() ? 1 : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        min[a] = max[a] = reversed() ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // Must be cleared before UpdateDrag, which subtracts it; an offset left from an earlier grab
    // would shift a press on the track.
    grabOffset_ = Vector2::zero();
    RectTransform* handle = handleRect.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position,
                                                                     e.pressEventCamera)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position,
                                                                     e.pressEventCamera, local))
            grabOffset_ = local - handle->rect().center();
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's parent (the slide area), else the fill's, else the slider.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRectTransform();
    if (!track)
        if (RectTransform* f = fillRect.get()) track = f->parentRectTransform();
    if (!track) track = rectTransform();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position,
                                                                  e.pressEventCamera, local))
        return;
    const int a = axis();
    const Rect r = track->rect();
    const float size = r.size()[a];
    if (size <= 0) return;
    // With a track starting at -100 and 200 long, a pointer at 60 and a grab offset of 10 give (60
    // - 10 + 100) / 200 = 0.75, or 0.25 when reversed. Results outside 0..1 are clamped by
    // SetNormalizedValue.
    float n = (local[a] - grabOffset_[a] - r.position()[a]) / size;
    if (reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.PrivateField("minValue", &Slider::minValue_);
    t.PrivateField("maxValue", &Slider::maxValue_);
    t.PrivateField("wholeNumbers", &Slider::wholeNumbers_);
    t.PrivateField("value", &Slider::value_);
    t.PrivateField("direction", &Slider::direction_);
    t.Property("Value", &Slider::value, &Slider::SetValue);
    t.Property("MaxValue", &Slider::maxValue, &Slider::SetMaxValue);
    t.Property("MinValue", &Slider::minValue, &Slider::SetMinValue);
}

}  // namespace engine
