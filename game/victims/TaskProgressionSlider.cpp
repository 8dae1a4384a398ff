/*
 * Shows, fills and hides a slider through one guarded accessor, so with no slider set each call
 * does nothing beyond a single logged error. PrepareSlider comes first for each use: UpdateValue
 * changes neither the range nor the visibility.
 */
#include "game/victims/TaskProgressionSlider.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

void TaskProgressionSlider::Reflect(engine::TypeBuilder<TaskProgressionSlider>& t) {
    t.Field("slider", &TaskProgressionSlider::slider);
    t.Method("PrepareSlider", &TaskProgressionSlider::PrepareSlider);
    t.Method("UpdateValue", &TaskProgressionSlider::UpdateValue);
    t.Method("Hide", &TaskProgressionSlider::Hide);
}

void TaskProgressionSlider::PrepareSlider(float value, float maxValue,
                                          engine::Transform* playerTransform) {
    engine::Slider* s = SliderOrReport();
    if (!s) return;
    s->gameObject()->SetActive(true);
    // Value, then range; the value once more, since one above the old maximum was clamped to it.
    s->SetValue(value);
    s->SetMaxValue(maxValue);
    // With an old maximum of 3 and a call for 4 of 5, the first SetValue left 3; this one gives 4.
    s->SetValue(value);
    // Without a transform the bar is still shown, at the place it last had.
    if (playerTransform)
        transform()->SetPosition(playerTransform->position() + engine::Vector3(0, kHeight, 0));
}

void TaskProgressionSlider::UpdateValue(float value) {
    if (engine::Slider* s = SliderOrReport()) s->SetValue(value);
}

void TaskProgressionSlider::Hide() {
    if (engine::Slider* s = SliderOrReport()) s->gameObject()->SetActive(false);
}

engine::Slider* TaskProgressionSlider::SliderOrReport() {
    if (engine::Slider* s = slider.get()) return s;
    // The flag keeps repeated UpdateValue calls from filling the log.
    if (!reported_)
        engine::Log::Error("TaskProgressionSlider on '{}': no slider set", gameObject()->path());
    reported_ = true;
    return nullptr;
}
