/*
 * Builds a colour picker out of child objects and turns pointer positions on them into a colour.
 * Awake creates a saturation and value square, a hue strip and a preview bar. A press chooses the
 * region, then presses and drags go through Pick to SetHSV, while Assign starts from an RGB
 * colour. HSV is stored beside the colour because greys and black lose hue or saturation in RGB.
 * Both setters finish their state and call UpdateVisuals before they notify listeners.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ColorPickerGradient.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// These fractions become anchors, so the layout follows the picker's size: the square spans x from
// 0 to 0.82 and the strip from 0.86 to 1.
constexpr float kStripWidth = 0.14f;  // of the picker's width
constexpr float kGap = 0.04f;
constexpr float kPreviewHeight = 0.12f;  // of its height

// A white ring with a dark rim, readable on any colour of the fields.
std::unique_ptr<Texture2D> RingTexture() {
    constexpr int n = 32;
    auto t = std::make_unique<Texture2D>(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance from the pixel's centre, hence the added half, to the texture's centre at
            // (16, 16).
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            // The clamps are ramps one pixel wide that smooth the edges: alpha falls to 0 at
            // radius 16 outside and at radius 9 inside.
            const float outer = std::clamp(n / 2.0f - d, 0.0f, 1.0f);
            const float inner = std::clamp(d - (n / 2.0f - 7), 0.0f, 1.0f);
            // White is full from radius 12 to 13, within the opaque band from 10 to 15, so d =
            // 12.5 gives opaque white and d = 10.5 opaque black.
            const float white = std::clamp(d - (n / 2.0f - 5), 0.0f, 1.0f) *
                                std::clamp(n / 2.0f - 2 - d, 0.0f, 1.0f);
            const float g = white;
            t->SetPixel(x, y, Color(g, g, g, outer * inner));
        }
    t->wrapMode = TextureWrapMode::Clamp;
    t->Apply();
    return t;
}

}  // namespace

RectTransform* ColorPicker::saturationValueRect() const {
    return square_ ? square_->rectTransform() : nullptr;
}

RectTransform* ColorPicker::hueRect() const {
    return strip_ ? strip_->rectTransform() : nullptr;
}

void ColorPicker::Awake() {
    RectTransform::Of(gameObject());
    // UpdateVisuals places the handles from HSV, so it is derived from the starting colour first.
    Color::RGBToHSV(color_, h_, s_, v_);
    Build();
    UpdateVisuals();
}

void ColorPicker::Build() {
    Transform* root = transform();
    ringTexture_ = RingTexture();
    // The sprite is made from a raw pointer to the texture, so the picker keeps both as members.
    ringSprite_ = Sprite::Create(ringTexture_.get());
    auto place = [](RectTransform* rt, Vector2 min, Vector2 max) {
        rt->SetAnchors(min, max);
        rt->SetOffsetMin(Vector2::zero());
        rt->SetOffsetMax(Vector2::zero());
    };
    GameObject* sv = DefaultControls::CreateUiObject("SaturationValue", root);
    square_ = sv->AddComponent<ColorPickerGradient>();
    place(sv->GetComponent<RectTransform>(), {0, kPreviewHeight + kGap},
          {1 - kStripWidth - kGap, 1});
    GameObject* hue = DefaultControls::CreateUiObject("Hue", root);
    strip_ = hue->AddComponent<ColorPickerGradient>();
    strip_->mode = GradientMode::Hue;
    // The mode was written as a plain field, so the redraw is requested by hand.
    strip_->SetVerticesDirty();
    place(hue->GetComponent<RectTransform>(), {1 - kStripWidth, kPreviewHeight + kGap}, {1, 1});
    Image* preview = DefaultControls::CreateImage("Preview", root, color_);
    place(preview->rectTransform(), {0, 0}, {1, kPreviewHeight});
    preview_ = preview;

    Image* svHandle =
        DefaultControls::CreateImage("Handle", sv->transform(), Color::white(), {34, 34});
    svHandle->SetSprite(ringSprite_.get());
    // Keeps the handle, which lies over the square, from becoming the pointer's target itself.
    svHandle->raycastTarget = false;
    squareHandle_ = svHandle->rectTransform();
    Image* hueHandle =
        DefaultControls::CreateImage("Handle", hue->transform(), Color::white(), {0, 14});
    hueHandle->SetColor(Color(1, 1, 1, 0.9f));
    hueHandle->raycastTarget = false;
    hueHandle->rectTransform()->SetAnchors({0, 0}, {1, 0});
    hueHandle->rectTransform()->SetSizeDelta({8, 10});
    stripHandle_ = hueHandle->rectTransform();
}

void ColorPicker::Assign(const Color& c, bool notify) {
    if (c == color_) return;
    float h = h_, s = s_, v = v_;
    Color::RGBToHSV(c, h, s, v);
    // Grey has no hue and black no saturation: keep what the picker showed.
    if (s <= 0 || v <= 0) h = h_;
    // Going from h 0.6, s 0.8 to black keeps both and sets only v to 0, so the square's handle
    // drops straight down.
    if (v <= 0) s = s_;
    h_ = h, s_ = s, v_ = v;
    color_ = c;
    UpdateVisuals();
    if (notify) onColorChanged.InvokeWith(color_);
}

void ColorPicker::SetHSV(float h, float s, float v, bool notify) {
    h_ = std::clamp(h, 0.0f, 1.0f);
    s_ = std::clamp(s, 0.0f, 1.0f);
    v_ = std::clamp(v, 0.0f, 1.0f);
    Color c = Color::HSVToRGB(h_, s_, v_);
    // HSV carries no alpha, so the current one is kept.
    c.a = color_.a;
    // At zero saturation a new hue gives the same RGB: the handles still move, but listeners are
    // not called.
    const bool changed = !(c == color_);
    color_ = c;
    UpdateVisuals();
    if (notify && changed) onColorChanged.InvokeWith(color_);
}

void ColorPicker::UpdateVisuals() {
    if (ColorPickerGradient* sq = square_.get()) sq->SetHue(h_);
    if (RectTransform* h = squareHandle_.get()) h->SetAnchors({s_, v_}, {s_, v_});
    if (RectTransform* h = stripHandle_.get()) {
        h->SetAnchors({0, h_}, {1, h_});
        h->SetAnchoredPosition(Vector2::zero());
    }
    // The preview is drawn opaque whatever the colour's alpha.
    if (Image* p = preview_.get()) p->SetColor(Color(color_.r, color_.g, color_.b, 1));
}

void ColorPicker::OnPointerDown(PointerEventData& e) {
    // The region holds until the next press, so a drag that leaves the square stays clamped to its
    // edge instead of jumping to the strip. A press outside both leaves None, and Pick then does
    // nothing.
    region_ = Region::None;
    if (RectTransform* sv = saturationValueRect();
        sv &&
        RectTransformUtility::RectangleContainsScreenPoint(*sv, e.position, e.pressEventCamera))
        region_ = Region::SaturationValue;
    else if (RectTransform* hue = hueRect();
             hue && RectTransformUtility::RectangleContainsScreenPoint(*hue, e.position,
                                                                       e.pressEventCamera))
        region_ = Region::Hue;
    Pick(e);
}

void ColorPicker::OnInitializePotentialDrag(PointerEventData& e) {
    // Dragging starts at once, so small movements already change the colour.
    e.useDragThreshold = false;
}

void ColorPicker::OnDrag(PointerEventData& e) {
    Pick(e);
}

void ColorPicker::Pick(const PointerEventData& e) {
    RectTransform* rt = region_ == Region::SaturationValue ? saturationValueRect()
                        : region_ == Region::Hue           ? hueRect()
                                                           : nullptr;
    if (!rt) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position,
                                                                  e.pressEventCamera, local))
        return;
    const Rect r = rt->rect();
    // With width 200 and xMin -100, a local x of 50 gives 0.75. The width test avoids dividing by
    // zero.
    const float x = r.width > 0 ? std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f) : 0;
    const float y = r.height > 0 ? std::clamp((local.y - r.yMin()) / r.height, 0.0f, 1.0f) : 0;
    // In the square, x is saturation and y is value; on the strip only y counts, as the hue.
    if (region_ == Region::SaturationValue)
        SetHSV(h_, x, y);
    else
        SetHSV(y, s_, v_);
}

void ColorPicker::Reflect(TypeBuilder<ColorPicker>& t) {
    t.Field("onColorChanged", &ColorPicker::onColorChanged);
    // This entry reaches color_ directly, without SetColor; Awake derives HSV from whatever it
    // holds by then.
    t.PrivateField("color", &ColorPicker::color_);
    t.Property("CurrentColor", &ColorPicker::color, &ColorPicker::SetColor);
}

}  // namespace engine
