#pragma once
// DebuggableNumberGUI<T>: what the int and float rows share — a one-line number field whose text
// is the member's value in invariant form. A text that is not a number (all of it) changes nothing;
// scrubbing (OnDragged) and the steppers (Increment) add a step, as the row's Step decides.

#include <any>
#include <span>
#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "console/layout/NumberText.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

template <class T>
class DebuggableNumberGUI : public DebuggableFieldBaseGUI<T> {
    ENGINE_TYPE(DebuggableNumberGUI, DebuggableFieldBaseGUI<T>)
public:
    engine::Ref<engine::InputField> inputField;

    T DisplayedValue() const override { return Parse(inputField->text()).value_or(T{}); }
    void SetDisplayedValue(const T& value) override {
        inputField->SetText(NumberText::Format(value));
    }
    void OnDragged(float delta) { SetDisplayedValue(Step(DisplayedValue(), delta)); }
    void Increment(float delta) { SetDisplayedValue(Step(DisplayedValue(), delta)); }

    static void Reflect(engine::TypeBuilder<DebuggableNumberGUI>& t) {
        t.Field("inputField", &DebuggableNumberGUI::inputField);
        t.Method("OnDragged", &DebuggableNumberGUI::OnDragged);
        t.Method("Increment", &DebuggableNumberGUI::Increment);
    }

protected:
    /// The value after a scrub or stepper step of `delta`.
    virtual T Step(T value, float delta) const = 0;
    virtual engine::ContentType Content() const = 0;

    void Awake() override {
        inputField->contentType = Content();
        DebuggableFieldBaseGUI<T>::Awake();
    }
    void AttachListener() override {
        listener_ = inputField->onValueChanged.AddListener([this](std::span<const std::any> a) {
            if (auto v = Parse(std::any_cast<const std::string&>(a[0]))) this->UpdateValue(*v);
        });
    }
    void DetachListener() override {
        if (inputField) inputField->onValueChanged.RemoveListener(listener_);
    }
    bool IsEditing() const override { return inputField->isFocused(); }

private:
    static std::optional<T> Parse(const std::string& text) {
        if constexpr (std::is_same_v<T, int>)
            return NumberText::ParseInt(text);
        else
            return NumberText::ParseFloat(text);
    }
    int listener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole::Layout
