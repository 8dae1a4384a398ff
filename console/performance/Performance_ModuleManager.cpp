/*
 * Moves a module between display states and corners and re-applies its settings. Awake finds the
 * manager, the components and the children that later state changes act on; Start then applies the
 * configured state or keeps one already given. Both parameter updates end in SetState, which
 * records the state and shows or hides the parts. Without a manager they do nothing, while
 * SetState still works but shows no background panel.
 */
#include "console/performance/Performance_ModuleManager.h"

#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_ExtensionMethods.h"
#include "console/performance/Performance_Graph.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "engine/core/Transform.h"

namespace OrvoGames::OrvoConsole::Performance {

using engine::Vector2;

void Performance_ModuleManager::Awake() {
    m_plotraManager = FindOverlayManager(*this);
    m_rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    FindComponents();
    // The list is taken here and not refreshed by state changes, so SetState does not switch a
    // child added later.
    m_childrenGameObjects.clear();
    for (engine::Transform* child : transform()->children())
        m_childrenGameObjects.emplace_back(child->gameObject());
}

void Performance_ModuleManager::Start() {
    // A module that starts switched off gets its first frame only when it is first shown, by a
    // preset or by Enable: putting it back to its configured state then would undo what was just
    // asked for. Once a state has been given, the first frame keeps it.
    if (m_stateAssigned)
        RefreshParameters();
    else
        UpdateParameters();
}

void Performance_ModuleManager::SetPosition(ModulePosition newModulePosition) {
    engine::RectTransform* rect = m_rectTransform.get();
    if (!rect) return;
    const Vector2 at = rect->anchoredPosition();
    // Dropping the signs leaves the distance from the corner, which each case signs again to point
    // inwards: (-10, -20) at the top right becomes (10, 20) at the bottom left.
    const float x = std::fabs(at.x), y = std::fabs(at.y);
    Vector2 anchor, position;
    switch (newModulePosition) {
        case ModulePosition::TOP_RIGHT:
            anchor = {1, 1}, position = {-x, -y};
            break;
        case ModulePosition::TOP_LEFT:
            anchor = {0, 1}, position = {x, -y};
            break;
        case ModulePosition::BOTTOM_RIGHT:
            anchor = {1, 0}, position = {-x, y};
            break;
        case ModulePosition::BOTTOM_LEFT:
            anchor = {0, 0}, position = {x, y};
            break;
        default:
            return;
    }
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
}

void Performance_ModuleManager::SetState(ModuleState state, bool silentUpdate) {
    m_stateAssigned = true;
    // The old state must be saved before it is overwritten. A silent update leaves the previous
    // state alone, so a later restore still goes back to it.
    if (!silentUpdate) m_previousModuleState = m_currentModuleState;
    m_currentModuleState = state;
    switch (state) {
        case ModuleState::FULL:
            gameObject()->SetActive(true);
            Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, true);
            SetGraphActive(true);
            ShowBackground(0);
            break;
        case ModuleState::TEXT:
            ApplyTextState(1);
            break;
        case ModuleState::BASIC:
            ApplyBasicState();
            break;
        case ModuleState::BACKGROUND:
            gameObject()->SetActive(true);
            Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, false);
            SetGraphActive(false);
            Performance_ExtensionMethods::SetAllActive(m_backgroundImages, false);
            break;
        case ModuleState::OFF:
            gameObject()->SetActive(false);
            break;
        default:
            break;
    }
}

void Performance_ModuleManager::ApplyTextState(int backgroundIndex) {
    gameObject()->SetActive(true);
    // This turns on the panels and the graph's object too where they are direct children, so the
    // graph is switched off and the panel chosen after it, not before.
    Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, true);
    SetGraphActive(false);
    ShowBackground(backgroundIndex);
}

void Performance_ModuleManager::ApplyBasicState() {
    ApplyTextState(1);
}

void Performance_ModuleManager::ShowBackground(int index) {
    PerformanceManager* manager = m_plotraManager.get();
    if (manager && manager->Background())
        Performance_ExtensionMethods::SetOneActive(m_backgroundImages, index);
    else
        Performance_ExtensionMethods::SetAllActive(m_backgroundImages, false);
}

void Performance_ModuleManager::SetGraphActive(bool active) {
    // Disabling the component stops its per-frame update, which hiding the image alone is not
    // relied on to do; either part may be missing.
    if (Performance_Graph* graph = Graph()) graph->SetEnabled(active);
    if (engine::GameObject* go = GraphGameObject()) go->SetActive(active);
}

void Performance_ModuleManager::RestorePreviousState() {
    // Not silent, so the two states swap: after FULL and then OFF, one call gives FULL and a
    // second gives OFF again.
    SetState(m_previousModuleState, false);
}

void Performance_ModuleManager::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    if (!manager) return;
    for (const auto& image : m_backgroundImages)
        if (image) image->SetColor(manager->BackgroundColor());
    ApplyParameters();
    // Comes last so that the state has the final say on what is visible. A module in TEXT that is
    // configured as FULL ends with TEXT as its previous state.
    SetState(ConfiguredState(), false);
}

void Performance_ModuleManager::RefreshParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    if (!manager) return;
    for (const auto& image : m_backgroundImages)
        if (image) image->SetColor(manager->BackgroundColor());
    ApplyParameters();
    // Silent, since re-applying the current state as a normal change would make the previous state
    // equal to it and lose the one to restore.
    SetState(m_currentModuleState, true);
}

void Performance_ModuleManager::Reflect(engine::TypeBuilder<Performance_ModuleManager>& t) {
    t.Field("m_backgroundImages", &Performance_ModuleManager::m_backgroundImages);
    t.Field("m_previousModuleState", &Performance_ModuleManager::m_previousModuleState,
            engine::FieldFlags::Public);
    t.Field("m_currentModuleState", &Performance_ModuleManager::m_currentModuleState,
            engine::FieldFlags::Public);
}

}  // namespace OrvoGames::OrvoConsole::Performance
