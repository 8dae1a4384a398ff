#pragma once
// DebuggableVector2GUI: a row with two decimal text fields (x, y) for a 2D vector member. A
// field whose text is not a number keeps its component; the vector is written in either case.
// OnXDragged / OnYDragged (scrubbing) add to one component.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/math/Vector2.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableVector2GUI : public DebuggableFieldBaseGUI<engine::Vector2> {
    ENGINE_TYPE(DebuggableVector2GUI, DebuggableFieldBaseGUI<engine::Vector2>)
public:
    engine::Ref<engine::InputField> inputFieldX;
    engine::Ref<engine::InputField> inputFieldY;
    engine::Vector2 displayed;

    engine::Vector2 DisplayedValue() const override { return displayed; }
    void SetDisplayedValue(const engine::Vector2& value) override;
    void OnXDragged(float delta);
    void OnYDragged(float delta);

    static void Reflect(engine::TypeBuilder<DebuggableVector2GUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;
    bool IsEditing() const override;

private:
    void FieldChanged(int axis, const std::string& text);
    int listeners_[2] = {0, 0};
};

}  // namespace OrvoGames::OrvoConsole::Layout
