#pragma once
// DebugPanelWindow: the live debug panel — every item of the DebugConsole registry as a row with
// the editor of its value type, grouped in foldable blocks in registration order. It runs the
// discovery pass when created, builds the rows on its first frame and rebuilds everything on every
// later registration (every block unfolded again). The panel never reads values: each row keeps
// its own in step with the live member.
//
// Rows are copies of `debuggableItemBaseGUI`, one template per value type (picked by exact type:
// a double finds no float row); an item of another type is left out with the warning
//     Unsupported debug item type <type> for field "<name>". Skipping.
// once per rebuild. A second template for one value type is a content fault: creation stops there
// (no discovery, no rebuilds).
//
// Content: on the console's object named "LiveDebug" (the object picker ignores taps on it):
//     {"type": "OrvoGames::OrvoConsole::Layout::DebugPanelWindow", "fields": {
//         "debuggableItemBaseGUI": [{"asset": "console/widgets/BoolRow.prefab.json"}, ...],
//         "contentRoot": {"ref": "content"},
//         "debuggableGroupGUI": {"asset": "console/widgets/GroupBlock.prefab.json"}}}

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeInfo;
}  // namespace engine

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableGroupGUI;
class DebuggableItemBaseGUI;

class DebugPanelWindow : public engine::Behaviour {
    ENGINE_TYPE(DebugPanelWindow, engine::Behaviour)
public:
    std::vector<engine::Ref<DebuggableItemBaseGUI>> debuggableItemBaseGUI;
    engine::Ref<engine::RectTransform> contentRoot;
    engine::Ref<DebuggableGroupGUI> debuggableGroupGUI;

    /// Destroys every block and builds them again from the registry.
    void RefreshUI();
    /// One row for an item, or null when no template edits `dataType`.
    DebuggableItemBaseGUI* InstantiateUI(const engine::TypeInfo* dataType, const std::string& group,
                                         const std::string& property);

    static void Reflect(engine::TypeBuilder<DebugPanelWindow>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::unordered_map<const engine::TypeInfo*, engine::Ref<DebuggableItemBaseGUI>>
        _debuggableUIToType;
    int subscription_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
