#pragma once
// DebuggableStringGUI: a row with a free text field for a string member. A member holding no
// string never replaces the shown text.

#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableStringGUI : public DebuggableFieldBaseGUI<std::string> {
    ENGINE_TYPE(DebuggableStringGUI, DebuggableFieldBaseGUI<std::string>)
public:
    engine::Ref<engine::InputField> text;

    std::string DisplayedValue() const override;
    void SetDisplayedValue(const std::string& value) override;

    static void Reflect(engine::TypeBuilder<DebuggableStringGUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;
    bool IsEditing() const override;
    void Poll() override;

private:
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
