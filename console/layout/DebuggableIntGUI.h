#pragma once
// DebuggableIntGUI: a row with an integer text field. Scrubbing and stepping add their step
// truncated toward zero, each step on its own, so steps below 1 in size do nothing.

#include "console/layout/DebuggableNumberGUI.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableIntGUI : public DebuggableNumberGUI<int> {
    ENGINE_TYPE(DebuggableIntGUI, DebuggableNumberGUI<int>)
protected:
    int Step(int value, float delta) const override { return value + int(delta); }
    engine::ContentType Content() const override { return engine::ContentType::IntegerNumber; }
};

}  // namespace OrvoGames::OrvoConsole::Layout
