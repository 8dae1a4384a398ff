/*
 * Works out the one scale number an overlay canvas is drawn with and pushes it to the Canvas on
 * the same object. Handle gathers the screen size and the settings, calls ScaleFor only when one
 * of them changed, and applies the kept result otherwise.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    const float rw = std::max(1.0f, referenceResolution.x),
                rh = std::max(1.0f, referenceResolution.y);
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w / rw, h / rh);
        case ScreenMatchMode::Shrink:
            return std::max(w / rw, h / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Halfway between two ratios is their geometric mean here: on a 2160 x 1920 screen
            // with a 1080 x 1920 reference, the logs are 1 and 0, so match 0.5 gives 2^0.5, about
            // 1.41, where a plain average would give 1.5.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log2(w / rw), logH = std::log2(h / rh);
            return std::pow(2.0f, logW + (logH - logW) * match);
        }
    }
}

Canvas* CanvasScaler::canvas() const {
    const GameObject* go = gameObject();
    // The component search runs again only when the object's component version moves; a null
    // result is kept the same way.
    if (go->componentsVersion() != canvasVersion_) {
        canvas_ = go->GetComponent<Canvas>();
        canvasVersion_ = go->componentsVersion();
    }
    return canvas_;
}

void CanvasScaler::Handle() {
    Canvas* canvas = this->canvas();
    if (!canvas || canvas->renderMode != RenderMode::ScreenSpaceOverlay) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    const ScaleInputs now{w,
                          h,
                          int(uiScaleMode),
                          referenceResolution.x,
                          referenceResolution.y,
                          int(screenMatchMode),
                          matchWidthOrHeight,
                          scaleFactor};
    if (!scaleKept_ || std::memcmp(&now, &keptInputs_, sizeof now) != 0) {
        keptScale_ = ScaleFor(w, h);
        keptInputs_ = now;
        scaleKept_ = true;
    }
    // Applied even when nothing changed, so a scale set on the canvas elsewhere lasts only until
    // the next call.
    canvas->SetScaleFactor(keptScale_);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}

}  // namespace engine
