#pragma once
// CanvasScaler: sets its overlay canvas's scaleFactor from the screen size every frame.
//   ConstantPixelSize     scaleFactor as set;
//   ScaleWithScreenSize   the layout is made for referenceResolution (the game's portrait
//                         1080 x 1920) and scaled to the screen: MatchWidthOrHeight blends the
//                         width ratio (match 0) and the height ratio (match 1) in log space, so a
//                         screen twice as wide and half as tall keeps the scale at match 0.5;
//                         Expand takes the smaller ratio (all of the layout fits), Shrink the
//                         larger (the layout fills the screen).

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Behaviour {
    ENGINE_TYPE(CanvasScaler, Behaviour)
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    /// The scale for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    /// Applies the scale to the canvas (the UI system calls it every frame).
    void Handle();

    static void Reflect(TypeBuilder<CanvasScaler>& t);

protected:
    void OnEnable() override { Handle(); }
};

}  // namespace engine
