#pragma once
// DebuggableIntGUI: a row with an integer text field. A text that is not a whole number changes
// nothing; scrubbing (OnDragged) and the long-press steppers (Increment) add their step truncated
// toward zero, each step on its own, so steps below 1 in size do nothing.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableIntGUI : public DebuggableFieldBaseGUI<int> {
    ENGINE_TYPE(DebuggableIntGUI, DebuggableFieldBaseGUI<int>)
public:
    engine::Ref<engine::InputField> inputField;

    int DisplayedValue() const override;
    void SetDisplayedValue(const int& value) override;
    void OnDragged(float delta);
    void Increment(float delta);

    static void Reflect(engine::TypeBuilder<DebuggableIntGUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;
    bool IsEditing() const override;

private:
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
