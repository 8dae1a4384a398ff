/*
 * Joins N number fields to one vector member, using axis numbers so the same loops serve both
 * sizes. Field maps an axis to its input field, and attaching, detaching, focus checks and
 * formatting go through it. Typing reaches FieldChanged and scrubbing reaches Drag; both change
 * `displayed` before passing it whole to UpdateValue.
 */
#pragma once
// DebuggableVectorGUI<V, N>: what the 2D and 3D vector rows share — one decimal text field per
// component (inputFieldX, inputFieldY and, for 3D, inputFieldZ) and the vector they show,
// `displayed`. A field whose text is not a number keeps its component; the vector is written in
// either case. OnXDragged / OnYDragged / OnZDragged (scrubbing) add to one component.

#include <any>
#include <span>
#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

// N must be 2 or 3, since Field knows three fields, and V needs an operator[] that takes 0 to N -
// 1.
template <class V, int N>
class DebuggableVectorGUI : public DebuggableFieldBaseGUI<V> {
    ENGINE_TYPE(DebuggableVectorGUI, DebuggableFieldBaseGUI<V>)
public:
    engine::Ref<engine::InputField> inputFieldX;
    engine::Ref<engine::InputField> inputFieldY;
    engine::Ref<engine::InputField> inputFieldZ;  // 3D only
    V displayed{};

    V DisplayedValue() const override { return displayed; }
    void SetDisplayedValue(const V& value) override {
        displayed = value;
        for (int axis = 0; axis < N; ++axis)
            Field(axis)->SetTextWithoutNotify(NumberText::Format(value[axis]));
    }
    void OnXDragged(float delta) { Drag(0, delta); }
    void OnYDragged(float delta) { Drag(1, delta); }
    void OnZDragged(float delta) { Drag(2, delta); }

    static void Reflect(engine::TypeBuilder<DebuggableVectorGUI>& t) {
        t.Field("inputFieldX", &DebuggableVectorGUI::inputFieldX);
        t.Field("inputFieldY", &DebuggableVectorGUI::inputFieldY);
        // A 2D row has no z field to connect, so neither the field nor its drag input is
        // registered.
        if constexpr (N == 3) t.Field("inputFieldZ", &DebuggableVectorGUI::inputFieldZ);
        t.Method("OnXDragged", &DebuggableVectorGUI::OnXDragged);
        t.Method("OnYDragged", &DebuggableVectorGUI::OnYDragged);
        if constexpr (N == 3) t.Method("OnZDragged", &DebuggableVectorGUI::OnZDragged);
    }

protected:
    void Awake() override {
        for (int axis = 0; axis < N; ++axis)
            Field(axis)->contentType = engine::ContentType::DecimalNumber;
        DebuggableFieldBaseGUI<V>::Awake();
    }
    void AttachListener() override {
        for (int axis = 0; axis < N; ++axis)
            listeners_[axis] =
                Field(axis)->onValueChanged.AddListener([this, axis](std::span<const std::any> a) {
                    FieldChanged(axis, std::any_cast<const std::string&>(a[0]));
                });
    }
    void DetachListener() override {
        for (int axis = 0; axis < N; ++axis)
            if (engine::InputField* f = Field(axis))
                f->onValueChanged.RemoveListener(listeners_[axis]);
    }
    bool IsEditing() const override {
        for (int axis = 0; axis < N; ++axis)
            if (Field(axis)->isFocused()) return true;
        return false;
    }

private:
    engine::InputField* Field(int axis) const {
        // Any axis other than 0 or 1 gives the z field, so callers keep axis below N.
        return axis == 0 ? inputFieldX.get() : axis == 1 ? inputFieldY.get() : inputFieldZ.get();
    }
    void Drag(int axis, float delta) {
        // OnZDragged exists for N = 2 as well; there axis 2 stops here, before v[2] is reached.
        if (axis >= N) return;
        V v = displayed;
        v[axis] += delta;
        SetDisplayedValue(v);
        // this-> is needed because UpdateValue belongs to a base that depends on V, where plain
        // name lookup does not search.
        this->UpdateValue(displayed);
    }
    void FieldChanged(int axis, const std::string& text) {
        // Text "2.5" on axis 1 turns (1, 2) into (1, 2.5); the field's own text is not reformatted
        // during typing.
        if (auto v = NumberText::ParseFloat(text)) displayed[axis] = *v;
        this->UpdateValue(displayed);
    }
    int listeners_[N] = {};
};

}  // namespace OrvoGames::OrvoConsole::Layout
