#pragma once
// DebuggableItemBaseGUI: the base of every row of the live debug panel — a label with the item's
// prettified name and a control suited to the item's value type. The panel copies a template per
// item and sets Group, then Property (each write refreshes the label).
//
// SelectedObject is the object the row reads and writes: the one set explicitly or found earlier
// while it lives; otherwise, when the item was found on a component type, the first live active
// component of that type in the loaded scenes (searched again on every access while none exists);
// null for static items of plain types.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeInfo;
}  // namespace engine

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableItemBaseGUI : public engine::Behaviour {
    ENGINE_TYPE(DebuggableItemBaseGUI, engine::Behaviour)
public:
    std::string groupName;
    std::string propertyName;
    engine::Ref<engine::Text> label;

    /// The value type this row edits (the panel picks the template by it).
    virtual const engine::TypeInfo& DataType() const = 0;

    const std::string& Group() const { return groupName; }
    void SetGroup(const std::string& group);
    const std::string& Property() const { return propertyName; }
    void SetProperty(const std::string& property);

    engine::Object* SelectedObject();
    void SetSelectedObject(engine::Object* obj) { _selectedObject = obj; }

    /// "FollowMainCamera" -> "Follow Main Camera": a blank before each capital that follows a
    /// non-capital; nothing else changes.
    static std::string NicifyVariableName(const std::string& name);

    static void Reflect(engine::TypeBuilder<DebuggableItemBaseGUI>& t);

protected:
    void OnEnable() override;
    virtual void RefreshUI();

private:
    engine::Ref<engine::Object> _selectedObject;
};

/// The first live component of `type` (active, in the loaded scenes), or null.
engine::Object* FindLiveObjectOfType(const engine::TypeInfo& type);

}  // namespace OrvoGames::OrvoConsole::Layout
