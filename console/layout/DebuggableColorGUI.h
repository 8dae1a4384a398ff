/*
 * Binds the value-row base to engine::Color through four control hooks; the base's polling
 * compares colours with ==, so a difference in the picker's reading leads to a new SetColor.
 */
#pragma once
// DebuggableColorGUI: a row with an HSV colour picker for a colour member.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/math/Color.h"
#include "engine/ui/ColorPicker.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableColorGUI : public DebuggableFieldBaseGUI<engine::Color> {
    ENGINE_TYPE(DebuggableColorGUI, DebuggableFieldBaseGUI<engine::Color>)
public:
    engine::Ref<engine::ColorPicker> colorPicker;

    engine::Color DisplayedValue() const override;
    void SetDisplayedValue(const engine::Color& value) override;

    static void Reflect(engine::TypeBuilder<DebuggableColorGUI>& t);

protected:
    void AttachListener() override;
    void DetachListener() override;

private:
    // Handed back to the picker on detach, so re-enabling the row does not stack listeners.
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
