#pragma once
// DebuggableActionGUI: a button row for a published method; a click invokes it on the row's
// target (none for a static method).

#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/ui/Button.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableActionGUI : public DebuggableItemBaseGUI {
    ENGINE_TYPE(DebuggableActionGUI, DebuggableItemBaseGUI)
public:
    engine::Ref<engine::Button> button;

    const engine::TypeInfo& DataType() const override;
    /// What a click does.
    void Click();

    static void Reflect(engine::TypeBuilder<DebuggableActionGUI>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
