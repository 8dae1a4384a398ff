/*
 * Gives each row its label and its target object. Setting the group or property, or enabling the
 * row, refreshes the label, while SelectedObject resolves the target on demand by asking the
 * registry for its type and searching the loaded scenes.
 */
#include "console/layout/DebuggableItemBaseGUI.h"

#include "console/core/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole::Layout {

namespace {

engine::Object* FindInTree(const engine::GameObject& go, const engine::TypeInfo& type) {
    // An inactive object ends the search of its whole subtree, as its children are inactive in the
    // hierarchy too.
    if (!go.activeInHierarchy()) return nullptr;
    for (const auto& c : go.components())
        if (c->GetType().IsA(type)) return c.get();
    for (const engine::Transform* child : go.transform()->children())
        if (engine::Object* found = FindInTree(*child->gameObject(), type)) return found;
    return nullptr;
}

}  // namespace

engine::Object* FindLiveObjectOfType(const engine::TypeInfo& type) {
    // Scene objects hold only components, so other types skip the walk.
    if (type.kind() != engine::TypeKind::Class || !type.IsA(engine::TypeOf<engine::Component>()))
        return nullptr;
    for (engine::Scene* scene : engine::Engine::Current().scenes().loadedScenes())
        for (const engine::GameObject* root : scene->roots)
            if (engine::Object* found = FindInTree(*root, type)) return found;
    return nullptr;
}

void DebuggableItemBaseGUI::SetGroup(const std::string& group) {
    groupName = group;
    RefreshUI();
}

void DebuggableItemBaseGUI::SetProperty(const std::string& property) {
    propertyName = property;
    RefreshUI();
}

engine::Object* DebuggableItemBaseGUI::SelectedObject() {
    // The Ref reads as null once its object is gone, which leads to a fresh search below.
    if (engine::Object* alive = _selectedObject.get()) return alive;
    const engine::TypeInfo* type = DebugConsole::GetTargetType(Group(), Property());
    if (type) _selectedObject = FindLiveObjectOfType(*type);
    return _selectedObject.get();
}

std::string DebuggableItemBaseGUI::NicifyVariableName(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 4);
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (size_t i = 0; i < name.size(); ++i) {
        // "playerHP2Max" becomes "player HP2 Max": H follows r and M follows 2, but P follows a
        // capital. The i > 0 test also protects the look back at i - 1.
        if (i > 0 && upper(name[i]) && !upper(name[i - 1])) out += ' ';
        out += name[i];
    }
    return out;
}

void DebuggableItemBaseGUI::OnEnable() {
    // Derived rows that override OnEnable must call this one to get their label refreshed.
    RefreshUI();
}

void DebuggableItemBaseGUI::RefreshUI() {
    if (label) label->SetText(NicifyVariableName(propertyName));
}

void DebuggableItemBaseGUI::Reflect(engine::TypeBuilder<DebuggableItemBaseGUI>& t) {
    t.Field("groupName", &DebuggableItemBaseGUI::groupName);
    t.Field("propertyName", &DebuggableItemBaseGUI::propertyName);
    t.Field("label", &DebuggableItemBaseGUI::label);
}

}  // namespace OrvoGames::OrvoConsole::Layout
