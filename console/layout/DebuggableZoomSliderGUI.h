#pragma once
// DebuggableZoomSliderGUI: a spring-back slider for a ZoomSliderData member — its value lasts
// while the slider is held and returns to 0 (written to the member) when it is let go, so the
// member reads as a rate. The slider's range sets the largest rate.

#include "console/core/ZoomSliderData.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/Slider.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableZoomSliderGUI : public DebuggableFieldBaseGUI<Core::ZoomSliderData> {
    ENGINE_TYPE(DebuggableZoomSliderGUI, DebuggableFieldBaseGUI<Core::ZoomSliderData>)
public:
    engine::Ref<engine::Slider> slider;

    Core::ZoomSliderData DisplayedValue() const override;
    void SetDisplayedValue(const Core::ZoomSliderData& value) override;
    /// The slider was let go: back to 0.
    void SpringBack();

    static void Reflect(engine::TypeBuilder<DebuggableZoomSliderGUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;

private:
    int listener_ = 0;
    int releaseListener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
