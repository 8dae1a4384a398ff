#pragma once
// ColorPicker: an HSV colour picker — a saturation/value square and a hue strip beside it, with a
// handle on each and a preview bar of the current colour below.
//
// Pressing or dragging in the square sets saturation (left to right) and value (bottom to top);
// in the strip, the hue (bottom to top); a drag that began in one region stays with it. The
// picker keeps hue, saturation and value itself, so a grey or black colour does not lose its hue;
// alpha passes through unchanged. onColorChanged receives the new colour (a Color) on every
// change, SetColorWithoutNotify changes it silently (a display update by code).
//
// The picker builds its parts as children when it is created without them; they stretch with its
// rectangle (square on the left, strip on the right, preview at the bottom).

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ColorPickerGradient;
class Image;
class RectTransform;

class ColorPicker : public Behaviour,
                    public IPointerDownHandler,
                    public IInitializePotentialDragHandler,
                    public IDragHandler {
    ENGINE_TYPE(ColorPicker, Behaviour)
public:
    HandlerList onColorChanged;

    const Color& color() const { return color_; }
    void SetColor(const Color& c) { Assign(c, true); }
    void SetColorWithoutNotify(const Color& c) { Assign(c, false); }
    float hue() const { return h_; }
    float saturation() const { return s_; }
    float value() const { return v_; }
    /// Sets the colour from hue, saturation and value (each 0..1), keeping alpha.
    void SetHSV(float h, float s, float v, bool notify = true);

    RectTransform* saturationValueRect() const;
    RectTransform* hueRect() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void Reflect(TypeBuilder<ColorPicker>& t);

protected:
    void Awake() override;

private:
    enum class Region { None, SaturationValue, Hue };
    void Build();
    void Assign(const Color& c, bool notify);
    void Pick(const PointerEventData& e);
    void UpdateVisuals();

    Color color_ = Color::white();
    float h_ = 0, s_ = 0, v_ = 1;
    Region region_ = Region::None;
    Ref<ColorPickerGradient> square_, strip_;
    Ref<RectTransform> squareHandle_, stripHandle_;
    Ref<Image> preview_;
    std::unique_ptr<Texture2D> ringTexture_;
    std::unique_ptr<Sprite> ringSprite_;
};

}  // namespace engine
