#pragma once
// DebuggableFieldBaseGUI<T>: the base of the value rows. It keeps the control in step with the
// live member and writes the user's edits back through the registry:
//   - created: the control shows T's default (before any change listener is attached);
//   - enabled: label refreshed, then the control's change listener attached (removed when
//     disabled);
//   - after every frame's updates: the member is read (DebugConsole::Get) and, when it differs from
//     what the control shows, shown — so edits made by game code appear within a frame. A control
//     being edited by the user is left alone until the edit ends;
//   - user edits call UpdateValue, which writes the member (DebugConsole::Set).
// Each enabled row reads its member once per frame; rows of folded groups are inactive.

#include "console/core/DebugConsole.h"
#include "console/layout/DebuggableItemBaseGUI.h"

namespace OrvoGames::OrvoConsole::Layout {

template <class T>
class DebuggableFieldBaseGUI : public DebuggableItemBaseGUI {
    ENGINE_TYPE(DebuggableFieldBaseGUI, DebuggableItemBaseGUI)
public:
    virtual T DisplayedValue() const = 0;
    virtual void SetDisplayedValue(const T& value) = 0;

    const engine::TypeInfo& DataType() const override { return engine::TypeOf<T>(); }

    void UpdateValue(const T& value) {
        DebugConsole::Set<T>(Group(), Property(), value, SelectedObject());
    }

protected:
    void Awake() override { SetDisplayedValue(T{}); }
    void OnEnable() override {
        DebuggableItemBaseGUI::OnEnable();
        AttachListener();
    }
    void OnDisable() override { DetachListener(); }
    void LateUpdate() override {
        if (Property().empty() || IsEditing()) return;
        Poll();
    }

    virtual void AttachListener() = 0;
    virtual void DetachListener() = 0;
    /// True while the user is typing into the control.
    virtual bool IsEditing() const { return false; }
    /// Reads the member and shows it when it differs.
    virtual void Poll() {
        const T current = DebugConsole::Get<T>(Group(), Property(), SelectedObject());
        if (!(current == DisplayedValue())) SetDisplayedValue(current);
    }
};

}  // namespace OrvoGames::OrvoConsole::Layout
