#pragma once
// ILayoutController: a component that sets rectangles during a layout pass — a layout group sets
// its children, a size fitter (selfController() true) its own rectangle. Self controllers of an
// object run before its other controllers, so a group lays out children inside its fitted size.

namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool selfController() const { return false; }
};

}  // namespace engine
