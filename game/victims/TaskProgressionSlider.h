#pragma once
// TaskProgressionSlider: the progress bar that floats 3 units above a working victim. It lives in
// the UI pool ("TaskProgression"); its object is placed in world space (a world-space canvas), and
// it does not follow the victim once placed.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Slider.h"

class TaskProgressionSlider : public engine::Behaviour {
    ENGINE_TYPE(TaskProgressionSlider, engine::Behaviour)
public:
    /// Height of the bar above the transform it is shown over.
    static constexpr float kHeight = 3.0f;

    /// The bar (editor).
    engine::Ref<engine::Slider> slider;

    /// Shows the bar with `value` of `maxValue`, kHeight above `playerTransform`.
    void PrepareSlider(float value, float maxValue, engine::Transform* playerTransform);
    void UpdateValue(float value);
    void Hide();

    static void Reflect(engine::TypeBuilder<TaskProgressionSlider>& t);

private:
    engine::Slider* SliderOrReport();
    bool reported_ = false;
};
