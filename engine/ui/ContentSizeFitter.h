#pragma once
// ContentSizeFitter: sizes its own rectangle to what its object's layout elements ask for (the
// layout group on the same object, a text), along each axis where a fit mode is set. The usual
// use: the content of a scroll view grows with its rows.

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Behaviour, public ILayoutController {
    ENGINE_TYPE(ContentSizeFitter, Behaviour)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool selfController() const override { return true; }

    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

protected:
    void OnEnable() override;

private:
    void Fit(int axis);
};

}  // namespace engine
