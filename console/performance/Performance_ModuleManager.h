#pragma once
// Performance_ModuleManager: what the FPS, RAM and audio module managers share — the module's
// display state (current and previous), its corner, its background panels and its parameter
// updates. A module object carries its manager, monitor, text and graph; its direct children are
// the labels, the background panels and the graph's object.
//
// States (SetState): FULL shows every child and the graph, with background panel 0; TEXT every
// child but the graph, panel 1; BASIC like TEXT with the module's own variant (BasicState);
// BACKGROUND the module's object with its children, graph and panels hidden; OFF deactivates the
// module's object. With the manager's Background false no panel shows in any state. A value
// outside these is remembered and changes nothing on screen.
//
// SetPosition keeps the module's distance from its corner and moves it to the new one (both
// anchors at that corner, the anchored position mirrored); FREE or another value leaves it.
//
// UpdateParameters re-applies the module's colours and graph and puts the module in the state the
// manager's settings give it; RefreshParameters re-applies the same but keeps the current state,
// silently. The module's first frame runs UpdateParameters, or RefreshParameters when a state was
// already given to it (a module first shown by a preset keeps the preset's state).

#include <vector>

#include "console/performance/IModifiableState.h"
#include "console/performance/IMovable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;
class Performance_Graph;

class Performance_ModuleManager : public engine::Behaviour,
                                  public IMovable,
                                  public IModifiableState {
    ENGINE_TYPE(Performance_ModuleManager, engine::Behaviour)
public:
    void SetPosition(ModulePosition newModulePosition) override;
    void SetState(ModuleState state, bool silentUpdate) override;
    void RestorePreviousState();
    void UpdateParameters();
    void RefreshParameters();

    ModuleState currentModuleState() const { return m_currentModuleState; }
    ModuleState previousModuleState() const { return m_previousModuleState; }

    /// Background panels: index 0 shown in FULL, 1 in TEXT, 2 in BASIC (where the module has one).
    std::vector<engine::Ref<engine::Image>> m_backgroundImages;

    static void Reflect(engine::TypeBuilder<Performance_ModuleManager>& t);

protected:
    void Awake() override;
    void Start() override;

    /// The manager's stored state for this module (FpsModuleState and so on).
    virtual ModuleState ConfiguredState() const = 0;
    /// The module's own parameters between the background colour and the state: its graph, its
    /// monitor and its text.
    virtual void ApplyParameters() = 0;
    /// The graph's object, shown only in FULL.
    virtual engine::GameObject* GraphGameObject() const = 0;
    virtual Performance_Graph* Graph() const = 0;
    /// BASIC: by default the same as TEXT.
    virtual void ApplyBasicState();
    /// The module's components, looked up on its own object at creation.
    virtual void FindComponents() = 0;

    void ApplyTextState(int backgroundIndex);
    void ShowBackground(int index);
    void SetGraphActive(bool active);

    engine::Ref<PerformanceManager> m_plotraManager;
    engine::Ref<engine::RectTransform> m_rectTransform;
    std::vector<engine::Ref<engine::GameObject>> m_childrenGameObjects;
    ModuleState m_previousModuleState = ModuleState::FULL;
    ModuleState m_currentModuleState = ModuleState::FULL;

private:
    bool m_stateAssigned = false;
};

}  // namespace OrvoGames::OrvoConsole::Performance
