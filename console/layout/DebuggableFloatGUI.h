#pragma once
// DebuggableFloatGUI: a row with a decimal text field ("." as the decimal point). Scrubbing and
// stepping add their step as it comes, so small steps add up.

#include "console/layout/DebuggableNumberGUI.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableFloatGUI : public DebuggableNumberGUI<float> {
    ENGINE_TYPE(DebuggableFloatGUI, DebuggableNumberGUI<float>)
protected:
    float Step(float value, float delta) const override { return value + delta; }
    engine::ContentType Content() const override { return engine::ContentType::DecimalNumber; }
};

}  // namespace OrvoGames::OrvoConsole::Layout
