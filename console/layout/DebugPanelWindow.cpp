/*
 * Builds the panel's content from the debug registry. On creation it indexes the row templates by
 * value type, runs discovery and subscribes to registry changes; the first frame and each later
 * change go through RefreshUI. That clears the content root, makes one block per group and asks
 * InstantiateUI for a row per item, which the block then adopts. The template index must be filled
 * before the first rebuild, because an item whose type is not in it gets no row.
 */
#include "console/layout/DebugPanelWindow.h"

#include <stdexcept>

#include "console/core/DebugConsole.h"
#include "console/core/ReflectionCore.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebugPanelWindow::Awake() {
    for (const auto& widget : debuggableItemBaseGUI) {
        const engine::TypeInfo* type = &widget->DataType();
        // emplace keeps the first entry and reports false for a repeated type, so two bool
        // templates throw here, before discovery and subscription.
        if (!_debuggableUIToType.emplace(type, widget).second)
            throw std::invalid_argument("the live debug panel has two widget templates for " +
                                        type->fullName());
    }
    // Discovery comes before the subscription, so the items it registers do not each trigger a
    // rebuild; Start shows them in one pass.
    ReflectionCore::LoadDebuggableData();
    subscription_ = DebugConsole::SubscribeDebugItemChanged([this] { RefreshUI(); });
}

void DebugPanelWindow::Start() {
    RefreshUI();
}

// The id is still 0 if Awake threw before subscribing, and then there is nothing to cancel.
void DebugPanelWindow::OnDestroy() {
    // The registry outlives every scene object: a panel that is gone must not be told.
    if (subscription_) DebugConsole::UnsubscribeDebugItemChanged(subscription_);
}

void DebugPanelWindow::RefreshUI() {
    if (!contentRoot) return;
    for (engine::Transform* child : contentRoot->transform()->children())
        engine::Destroy(child->gameObject());
    for (const auto& [group, items] : DebugConsole::DebugGroups()) {
        DebuggableGroupGUI* block =
            engine::Instantiate(*debuggableGroupGUI, contentRoot->transform());
        block->transform()->SetLocalScale({1, 1, 1});
        // Set while the block is still empty: for the unnamed group this switches the toggle off,
        // and a fold caused by that finds no rows to hide.
        block->SetUseToggle(group.empty());
        block->SetGroupName(group);
        for (const auto& [name, item] : items) {
            DebuggableItemBaseGUI* row = InstantiateUI(item.propertyType, group, name);
            // A null propertyType also ends up without a row, since the index holds only addresses
            // of real types; the warning then prints "(unknown)".
            if (row) {
                block->AddElement(engine::RectTransform::Of(row->gameObject()));
                continue;
            }
            engine::Log::Warning("Unsupported debug item type {} for field \"{}\". Skipping.",
                                 item.propertyType ? item.propertyType->fullName() : "(unknown)",
                                 item.propertyName);
        }
    }
}

DebuggableItemBaseGUI* DebugPanelWindow::InstantiateUI(const engine::TypeInfo* dataType,
                                                       const std::string& group,
                                                       const std::string& property) {
    auto it = _debuggableUIToType.find(dataType);
    if (it == _debuggableUIToType.end() || !it->second) return nullptr;
    // The row starts under the content root and moves into its block when RefreshUI passes it to
    // AddElement.
    DebuggableItemBaseGUI* row = engine::Instantiate(*it->second, contentRoot->transform());
    row->transform()->SetLocalScale({1, 1, 1});
    row->SetGroup(group);
    row->SetProperty(property);
    return row;
}

void DebugPanelWindow::Reflect(engine::TypeBuilder<DebugPanelWindow>& t) {
    t.Field("debuggableItemBaseGUI", &DebugPanelWindow::debuggableItemBaseGUI);
    t.Field("contentRoot", &DebugPanelWindow::contentRoot);
    t.Field("debuggableGroupGUI", &DebugPanelWindow::debuggableGroupGUI);
    t.Method("RefreshUI", &DebugPanelWindow::RefreshUI);
}

}  // namespace OrvoGames::OrvoConsole::Layout
