#pragma once
// DebuggableVector3GUI: a row with three decimal text fields (x, y, z) for a 3D vector member. A
// field whose text is not a number keeps its component; the vector is written in either case.
// OnXDragged / OnYDragged / OnZDragged (scrubbing) add to one component.

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/math/Vector3.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableVector3GUI : public DebuggableFieldBaseGUI<engine::Vector3> {
    ENGINE_TYPE(DebuggableVector3GUI, DebuggableFieldBaseGUI<engine::Vector3>)
public:
    engine::Ref<engine::InputField> inputFieldX;
    engine::Ref<engine::InputField> inputFieldY;
    engine::Ref<engine::InputField> inputFieldZ;
    engine::Vector3 displayed;

    engine::Vector3 DisplayedValue() const override { return displayed; }
    void SetDisplayedValue(const engine::Vector3& value) override;
    void OnXDragged(float delta);
    void OnYDragged(float delta);
    void OnZDragged(float delta);

    static void Reflect(engine::TypeBuilder<DebuggableVector3GUI>& t);

protected:
    void Awake() override;
    void AttachListener() override;
    void DetachListener() override;
    bool IsEditing() const override;

private:
    void FieldChanged(int axis, const std::string& text);
    int listeners_[3] = {0, 0, 0};
};

}  // namespace OrvoGames::OrvoConsole::Layout
