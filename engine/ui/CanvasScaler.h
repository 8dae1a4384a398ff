#pragma once
// CanvasScaler: sets its overlay canvas's scaleFactor from the screen size every frame.
//   ConstantPixelSize     scaleFactor as set;
//   ScaleWithScreenSize   the layout is made for referenceResolution (the game's portrait
//                         1080 x 1920) and scaled to the screen: MatchWidthOrHeight blends the
//                         width ratio (match 0) and the height ratio (match 1) in log space, so a
//                         screen twice as wide and half as tall keeps the scale at match 0.5;
//                         Expand takes the smaller ratio (all of the layout fits), Shrink the
//                         larger (the layout fills the screen).

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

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
    /// Applies the scale to the canvas (the UI system calls it every frame). The scale is kept
    /// with what it was worked out from (the screen size and the fields above): while they are
    /// the same, to the bit, it is applied again without working it out (logarithms and a power).
    void Handle();

    static void Reflect(TypeBuilder<CanvasScaler>& t);

protected:
    void OnEnable() override { Handle(); }

private:
    // What the kept scale was worked out from; all 4-byte values, so compared as bytes.
    struct ScaleInputs {
        float width, height;
        int mode;
        float referenceX, referenceY;
        int matchMode;
        float match, constantScale;
    };
    Canvas* canvas() const;
    mutable Canvas* canvas_ = nullptr;  // the Canvas on the same object, when components were
    mutable std::uint64_t canvasVersion_ = 0;  // at this version
    ScaleInputs keptInputs_{};
    float keptScale_ = 1;
    bool scaleKept_ = false;
};

}  // namespace engine
