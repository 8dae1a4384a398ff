#pragma once
// DebuggableFloatGUI: a row with a decimal text field. A text that is not a number changes nothing;
// scrubbing (OnDragged) and the long-press steppers (Increment) add their step as it comes, so
// small steps add up.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableFloatGUI : public DebuggableFieldBaseGUI<float> {
    ENGINE_TYPE(DebuggableFloatGUI, DebuggableFieldBaseGUI<float>)
public:
    engine::Ref<engine::InputField> inputField;

    float DisplayedValue() const override;
    void SetDisplayedValue(const float& value) override;
    void OnDragged(float delta);
    void Increment(float delta);

    static void Reflect(engine::TypeBuilder<DebuggableFloatGUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;
    bool IsEditing() const override;

private:
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
