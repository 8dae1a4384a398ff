#pragma once
// LayoutElement: sizes set by hand that override what other components of the element ask for
// (priority 1). -1 leaves a value to the others; ignoreLayout takes the element out of its
// parent's layout group altogether.

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class LayoutElement : public Behaviour, public ILayoutElement {
    ENGINE_TYPE(LayoutElement, Behaviour)
public:
    bool ignoreLayout = false;
    float minWidthValue = -1;
    float minHeightValue = -1;
    float preferredWidthValue = -1;
    float preferredHeightValue = -1;
    float flexibleWidthValue = -1;
    float flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }

    static void Reflect(TypeBuilder<LayoutElement>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
