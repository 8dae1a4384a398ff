/*
 * Runs one foldable block of rows. The panel sets the header mode and name, then hands over rows
 * with AddElement; from then on the toggle's change event drives Fold, which switches the rows'
 * objects on or off.
 */
#include "console/layout/DebuggableGroupGUI.h"

#include <any>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace OrvoGames::OrvoConsole::Layout {

void DebuggableGroupGUI::Awake() {
    // AddElement parents rows to this cached transform, so Awake must have run before the first
    // row arrives.
    _rectTransform = engine::RectTransform::Of(gameObject());
}

void DebuggableGroupGUI::OnEnable() {
    listener_ = toggle->onValueChanged.AddListener(
        [this](std::span<const std::any> a) { Fold(std::any_cast<bool>(a[0])); });
}

void DebuggableGroupGUI::OnDisable() {
    if (toggle) toggle->onValueChanged.RemoveListener(listener_);
}

void DebuggableGroupGUI::SetGroupName(const std::string& name) {
    groupName = name;
    label->SetText(name);
}

void DebuggableGroupGUI::SetUseToggle(bool hideHeader) {
    // The flag is inverted: true gives toggle off, header hidden and padding 0; false gives toggle
    // on, header shown and padding 60.
    toggle->SetIsOn(!hideHeader);
    toggle->gameObject()->SetActive(!hideHeader);
    GetComponent<engine::FlowLayoutGroup>()->SetTopPadding(hideHeader ? 0 : kHeaderInset);
}

void DebuggableGroupGUI::AddElement(engine::RectTransform* rectTransform) {
    rectTransform->transform()->SetParent(_rectTransform->transform(), true);
    // The row keeps its own active state; a fold made earlier is not applied to it.
    elements.emplace_back(rectTransform);
}

void DebuggableGroupGUI::Fold(bool isOn) {
    // Rows are held as Refs and can be destroyed before the block, so dead ones are skipped.
    for (const auto& element : elements)
        if (element) element->gameObject()->SetActive(isOn);
}

void DebuggableGroupGUI::Reflect(engine::TypeBuilder<DebuggableGroupGUI>& t) {
    t.Field("groupName", &DebuggableGroupGUI::groupName);
    t.Field("label", &DebuggableGroupGUI::label);
    t.Field("toggle", &DebuggableGroupGUI::toggle);
}

}  // namespace OrvoGames::OrvoConsole::Layout
