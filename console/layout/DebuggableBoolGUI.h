/*
 * Supplies the four control hooks that the value-row base needs for bool; polling, writing and the
 * enable and disable order stay in the base.
 */
#pragma once
// DebuggableBoolGUI: a row with a toggle for a bool member.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableBoolGUI : public DebuggableFieldBaseGUI<bool> {
    ENGINE_TYPE(DebuggableBoolGUI, DebuggableFieldBaseGUI<bool>)
public:
    engine::Ref<engine::Toggle> toggle;

    bool DisplayedValue() const override;
    void SetDisplayedValue(const bool& value) override;

    static void Reflect(engine::TypeBuilder<DebuggableBoolGUI>& t);

protected:
    void AttachListener() override;
    void DetachListener() override;

private:
    // Id from the latest AttachListener, which DetachListener needs to remove that same listener.
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
