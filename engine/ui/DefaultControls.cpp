/*
 * Assembles small object trees for common controls and wires each control's references to its
 * parts. CreateUiObject is the base step: it makes the object, parents it and places it, and
 * CreateImage and CreateText add one graphic on top. The larger controls combine these, then add
 * the control component after its parts exist so that its references can be filled in. Sizes of
 * inner parts are derived from the height passed in, so a control built at another size keeps its
 * proportions. Decorative parts are taken out of raycasts where they would cover the element meant
 * to be hit.
 */
#include "engine/ui/DefaultControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
const Color kControl{0.93f, 0.93f, 0.95f, 1};
const Color kInk{0.12f, 0.13f, 0.16f, 1};
const Color kAccent{0.20f, 0.55f, 0.95f, 1};
}  // namespace

Canvas* DefaultControls::CreateCanvas(std::string_view name) {
    GameObject* go = GameObject::Create(name);
    RectTransform::Of(go);
    auto* canvas = go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>();
    // current() sees only enabled event systems, so a disabled one in the scene does not stop a
    // new one from being made.
    if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    return canvas;
}

GameObject* DefaultControls::CreateUiObject(std::string_view name, Transform* parent, Vector2 size,
                                            Vector2 position) {
    GameObject* go = GameObject::Create(name);
    // Parenting comes before size and position, because both are measured against the parent
    // through the anchors.
    if (parent) go->transform()->SetParent(parent, false);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

Image* DefaultControls::CreateImage(std::string_view name, Transform* parent, Color color,
                                    Vector2 size, Vector2 position) {
    auto* image = CreateUiObject(name, parent, size, position)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* DefaultControls::CreateText(std::string_view name, Transform* parent, std::string_view s,
                                  int fontSize, Vector2 size, Vector2 position) {
    auto* text = CreateUiObject(name, parent, size, position)->AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    text->SetText(s);
    return text;
}

Button* DefaultControls::CreateButton(std::string_view name, Transform* parent,
                                      std::string_view label, Vector2 size, Vector2 position) {
    Image* bg = CreateImage(name, parent, kControl, size, position);
    auto* button = bg->gameObject()->AddComponent<Button>();
    // The font is 40% of the button's height, cut to a whole number: 32 for the default height of
    // 80.
    Text* text = CreateText("Text", bg->transform(), label, int(size.y * 0.4f), size);
    text->rectTransform()->Stretch();
    text->SetAlignment(TextAnchor::MiddleCenter);
    // The stretched label covers the button, so it is left out of raycasts and the background
    // takes the hit.
    text->raycastTarget = false;
    return button;
}

Toggle* DefaultControls::CreateToggle(std::string_view name, Transform* parent,
                                      std::string_view label, Vector2 size, Vector2 position) {
    GameObject* root = CreateUiObject(name, parent, size, position);
    // The box is a square as high as the toggle. With the default height of 60 the box is 60 wide,
    // the checkmark 36 and the label's font 30.
    const float box = size.y;
    Image* background = CreateImage("Background", root->transform(), kControl, {box, box});
    RectTransform* brt = background->rectTransform();
    brt->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Anchor and pivot both sit at the middle of the left edge, so a zero position puts the box
    // flush with the root's left side.
    brt->SetPivot({0, 0.5f});
    brt->SetAnchoredPosition({0, 0});
    Image* check =
        CreateImage("Checkmark", background->transform(), kAccent, {box * 0.6f, box * 0.6f});
    check->raycastTarget = false;
    Text* text = CreateText("Label", root->transform(), label, int(size.y * 0.5f));
    RectTransform* trt = text->rectTransform();
    trt->Stretch();
    // After Stretch only the left side is moved in, to clear the box plus a gap of 12: the label
    // starts at 72 for the default height.
    trt->SetOffsetMin({box + 12, 0});
    text->SetAlignment(TextAnchor::MiddleLeft);
    // The Toggle goes on the root, the common parent of box and label, so events that hit a child
    // can climb to it.
    auto* toggle = root->AddComponent<Toggle>();
    toggle->targetGraphic = background;
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    // Hides the checkmark directly so that the first display agrees with the off state.
    check->SetEnabled(false);
    return toggle;
}

Slider* DefaultControls::CreateSlider(std::string_view name, Transform* parent, Vector2 size,
                                      Vector2 position) {
    GameObject* root = CreateUiObject(name, parent, size, position);
    // The knob is as wide as the slider is high. This width is also taken off the fill and slide
    // areas, so a 400 by 40 slider has a knob of 40 and areas 360 wide.
    const float handle = size.y;
    Image* track = CreateImage("Background", root->transform(), Color(0.78f, 0.80f, 0.85f, 1));
    // The track spans from 30% to 70% of the height, 16 of the default 40. A zero size delta then
    // makes it match the anchors exactly, replacing the size CreateImage gave it.
    track->rectTransform()->SetAnchors({0, 0.3f}, {1, 0.7f});
    track->rectTransform()->SetSizeDelta({0, 0});
    GameObject* fillArea = CreateUiObject("Fill Area", root->transform());
    fillArea->GetComponent<RectTransform>()->SetAnchors({0, 0.3f}, {1, 0.7f});
    fillArea->GetComponent<RectTransform>()->SetSizeDelta({-handle, 0});
    Image* fill = CreateImage("Fill", fillArea->transform(), kAccent);
    fill->rectTransform()->SetAnchors({0, 0}, {0, 1});
    // Both x anchors are at 0, so the anchors add no width and the fill is exactly one handle wide
    // here.
    fill->rectTransform()->SetSizeDelta({handle, 0});
    fill->raycastTarget = false;
    GameObject* slideArea = CreateUiObject("Handle Slide Area", root->transform());
    slideArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    slideArea->GetComponent<RectTransform>()->SetSizeDelta({-handle, 0});
    Image* knob = CreateImage("Handle", slideArea->transform(), Color::white(), {handle, 0});
    // Vertically the anchors span the whole slide area, so the knob's height follows it; this is
    // why its own height is given as 0.
    knob->rectTransform()->SetAnchors({0, 0}, {0, 1});
    knob->rectTransform()->SetSizeDelta({handle, 0});
    auto* slider = root->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = knob->rectTransform();
    slider->targetGraphic = knob;
    // Must come after the references are assigned, since the fill and knob are what it has to
    // update.
    slider->RefreshVisuals();
    return slider;
}

InputField* DefaultControls::CreateInputField(std::string_view name, Transform* parent,
                                              std::string_view placeholderText, Vector2 size,
                                              Vector2 position) {
    Image* bg = CreateImage(name, parent, Color::white(), size, position);
    // The font is 45% of the height, rounded down: 31 for the default 70.
    Text* hint = CreateText("Placeholder", bg->transform(), placeholderText, int(size.y * 0.45f));
    hint->rectTransform()->Stretch();
    // Offsets inset the text by 14 at the sides and 6 above and below, leaving 372 by 58 in a
    // default field.
    hint->rectTransform()->SetOffsetMin({14, 6});
    hint->rectTransform()->SetOffsetMax({-14, -6});
    hint->SetColor(Color(0.5f, 0.5f, 0.55f, 1));
    hint->SetAlignment(TextAnchor::MiddleLeft);
    hint->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    hint->raycastTarget = false;
    Text* label = CreateText("Text", bg->transform(), "", int(size.y * 0.45f));
    // Same insets, font size and alignment as the placeholder, so typed text appears where the
    // hint stood. Change the two together.
    label->rectTransform()->Stretch();
    label->rectTransform()->SetOffsetMin({14, 6});
    label->rectTransform()->SetOffsetMax({-14, -6});
    label->SetAlignment(TextAnchor::MiddleLeft);
    label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    label->raycastTarget = false;
    // The field sits on the background, which is the element that gets hit because both texts are
    // out of raycasts.
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    return field;
}

ScrollRect* DefaultControls::CreateScrollView(std::string_view name, Transform* parent,
                                              Vector2 size, Vector2 position) {
    Image* bg = CreateImage(name, parent, Color(0.1f, 0.1f, 0.12f, 0.85f), size, position);
    GameObject* viewport = CreateUiObject("Viewport", bg->transform());
    viewport->GetComponent<RectTransform>()->Stretch();
    viewport->AddComponent<RectMask2D>();
    GameObject* content = CreateUiObject("Content", viewport->transform());
    RectTransform* crt = content->GetComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // in place, so added rows extend downwards.
    crt->SetPivot({0.5f, 1});
    // The anchors already span the viewport's width, so 0 adds nothing to it; the height starts
    // equal to the view's.
    crt->SetSizeDelta({0, size.y});
    crt->SetAnchoredPosition({0, 0});
    // The ScrollRect is placed above viewport and content, so a drag that starts on a row can
    // climb to it when nothing nearer handles drags.
    auto* scroll = bg->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = crt;
    return scroll;
}

}  // namespace engine
