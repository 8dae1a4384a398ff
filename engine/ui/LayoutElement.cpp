/*
 * Requests a new layout whenever the component is switched on or off, since its sizes count only
 * while it is active and enabled.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::OnEnable() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::OnDisable() {
    if (auto* rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    // The registered names drop the Value suffix, which the members carry because the getters
    // already use the plain names.
    t.Field("minWidth", &LayoutElement::minWidthValue);
    t.Field("minHeight", &LayoutElement::minHeightValue);
    t.Field("preferredWidth", &LayoutElement::preferredWidthValue);
    t.Field("preferredHeight", &LayoutElement::preferredHeightValue);
    t.Field("flexibleWidth", &LayoutElement::flexibleWidthValue);
    t.Field("flexibleHeight", &LayoutElement::flexibleHeightValue);
    t.Field("layoutPriority", &LayoutElement::priority);
}

}  // namespace engine
