#pragma once
// DebuggableGroupGUI: one group block of the live debug panel — a header with the group's name and
// a fold toggle, then the group's rows, arranged by the block's flow layout (left to right,
// wrapping). Folding deactivates every row, unfolding activates them again. The unnamed group's
// block has no header (UseToggle true): toggle off and hidden, no top inset, rows always shown.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableGroupGUI : public engine::Behaviour {
    ENGINE_TYPE(DebuggableGroupGUI, engine::Behaviour)
public:
    /// Room for the header above the rows, in canvas units.
    static constexpr int kHeaderInset = 60;

    std::string groupName;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Toggle> toggle;

    const std::string& GroupName() const { return groupName; }
    void SetGroupName(const std::string& name);
    /// True hides the header (the unnamed group), false shows it.
    void SetUseToggle(bool hideHeader);
    void AddElement(engine::RectTransform* rectTransform);
    const std::vector<engine::Ref<engine::RectTransform>>& Elements() const { return elements; }

    static void Reflect(engine::TypeBuilder<DebuggableGroupGUI>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fold(bool isOn);

    engine::Ref<engine::RectTransform> _rectTransform;
    std::vector<engine::Ref<engine::RectTransform>> elements;
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
