/*
 * Drives a ZoomSliderData member from a slider that returns to 0 on release, using two listeners:
 * one for value changes and one for the PointerReleaseNotifier beside the slider.
 */
#include "console/layout/DebuggableZoomSliderGUI.h"

#include <any>
#include <span>

#include "console/layout/PointerReleaseNotifier.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace OrvoGames::OrvoConsole::Layout {

using Core::ZoomSliderData;

void DebuggableZoomSliderGUI::Awake() {
    // Added before the base Awake runs, since AttachListener expects the notifier to be there; one
    // already on the object is reused.
    if (!slider->GetComponent<PointerReleaseNotifier>())
        slider->gameObject()->AddComponent<PointerReleaseNotifier>();
    DebuggableFieldBaseGUI::Awake();
}

ZoomSliderData DebuggableZoomSliderGUI::DisplayedValue() const {
    return ZoomSliderData{slider->value()};
}

void DebuggableZoomSliderGUI::SetDisplayedValue(const ZoomSliderData& value) {
    slider->SetValue(value.value);
}

void DebuggableZoomSliderGUI::SpringBack() {
    slider->SetValue(0);
    // Written here as well, so the member gets 0 whether or not SetValue raises onValueChanged. A
    // repeated release just writes 0 again.
    UpdateValue(ZoomSliderData{0});
}

void DebuggableZoomSliderGUI::AttachListener() {
    listener_ = slider->onValueChanged.AddListener([this](std::span<const std::any> a) {
        UpdateValue(ZoomSliderData{std::any_cast<float>(a[0])});
    });
    releaseListener_ = slider->GetComponent<PointerReleaseNotifier>()->onReleased.AddListener(
        [this](std::span<const std::any>) { SpringBack(); });
}

void DebuggableZoomSliderGUI::DetachListener() {
    // With the slider gone there is nothing left to detach from.
    if (!slider) return;
    slider->onValueChanged.RemoveListener(listener_);
    if (auto* release = slider->GetComponent<PointerReleaseNotifier>())
        release->onReleased.RemoveListener(releaseListener_);
}

void DebuggableZoomSliderGUI::Reflect(engine::TypeBuilder<DebuggableZoomSliderGUI>& t) {
    t.Field("slider", &DebuggableZoomSliderGUI::slider);
    t.Method("SpringBack", &DebuggableZoomSliderGUI::SpringBack);
}

}  // namespace OrvoGames::OrvoConsole::Layout
