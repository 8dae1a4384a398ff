/*
 * Publishes the UI types, their enums and two asset loaders to the engine's registries under the
 * module name "engine.ui". One callback given to TypeRegistry does all of it: enums first, then
 * classes, then the loaders for sprite and font files. Nothing is created or drawn here; the
 * function only makes names known so that other code can look the types up by string.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/ColorPickerGradient.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FlowLayoutGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LogViewer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiModule() {
    // The lambda captures nothing, so it does not depend on when the registry runs it. The
    // function keeps no flag of its own either, so what a repeated call does is decided by
    // Register.
    TypeRegistry::Instance().Register("engine.ui", "1.0.0", [](CodeModule& m) {
        // Each entry pairs a name with its enumerator, so the order of the list does not set the
        // values. The values themselves matter to AnchorFraction, which splits them into column
        // and row: LowerCenter is 7, and 7 % 3 = 1 gives 0.5 across while 7 / 3 = 2 gives 1 down.
        m.AddEnum<TextAnchor>("engine::TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                     {"UpperCenter", TextAnchor::UpperCenter},
                                                     {"UpperRight", TextAnchor::UpperRight},
                                                     {"MiddleLeft", TextAnchor::MiddleLeft},
                                                     {"MiddleCenter", TextAnchor::MiddleCenter},
                                                     {"MiddleRight", TextAnchor::MiddleRight},
                                                     {"LowerLeft", TextAnchor::LowerLeft},
                                                     {"LowerCenter", TextAnchor::LowerCenter},
                                                     {"LowerRight", TextAnchor::LowerRight}});
        // The strings are written out apart from the C++ identifiers, so renaming an enumerator
        // leaves its registered name as it was until the string is changed too. The same holds for
        // the tables below.
        m.AddEnum<RenderMode>("engine::RenderMode",
                              {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                               {"WorldSpace", RenderMode::WorldSpace}});
        m.AddEnum<ScaleMode>("engine::ScaleMode",
                             {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
        m.AddEnum<ScreenMatchMode>("engine::ScreenMatchMode",
                                   {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                    {"Expand", ScreenMatchMode::Expand},
                                    {"Shrink", ScreenMatchMode::Shrink}});
        m.AddEnum<ImageType>("engine::ImageType", {{"Simple", ImageType::Simple},
                                                   {"Sliced", ImageType::Sliced},
                                                   {"Filled", ImageType::Filled}});
        m.AddEnum<FillMethod>("engine::FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                     {"Vertical", FillMethod::Vertical}});
        // Text starts out with Wrap here and with Truncate in the next enum.
        m.AddEnum<HorizontalWrapMode>(
            "engine::HorizontalWrapMode",
            {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
        m.AddEnum<VerticalWrapMode>(
            "engine::VerticalWrapMode",
            {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
        m.AddEnum<SelectionTransition>(
            "engine::SelectionTransition",
            {{"None", SelectionTransition::None}, {"ColorTint", SelectionTransition::ColorTint}});
        m.AddEnum<SliderDirection>("engine::SliderDirection",
                                   {{"LeftToRight", SliderDirection::LeftToRight},
                                    {"RightToLeft", SliderDirection::RightToLeft},
                                    {"BottomToTop", SliderDirection::BottomToTop},
                                    {"TopToBottom", SliderDirection::TopToBottom}});
        m.AddEnum<ContentType>("engine::ContentType",
                               {{"Standard", ContentType::Standard},
                                {"IntegerNumber", ContentType::IntegerNumber},
                                {"DecimalNumber", ContentType::DecimalNumber}});
        m.AddEnum<MovementType>(
            "engine::MovementType",
            {{"Unrestricted", MovementType::Unrestricted}, {"Clamped", MovementType::Clamped}});
        m.AddEnum<FitMode>("engine::FitMode", {{"Unconstrained", FitMode::Unconstrained},
                                               {"MinSize", FitMode::MinSize},
                                               {"PreferredSize", FitMode::PreferredSize}});
        m.AddEnum<GradientMode>(
            "engine::GradientMode",
            {{"SaturationValue", GradientMode::SaturationValue}, {"Hue", GradientMode::Hue}});
        // Classes are registered with their full names, namespace included, and scenes and prefabs
        // refer to them by these strings; changing one breaks the data that uses it. Fields are
        // not listed here: types such as Toggle and ToggleGroup name theirs in their own Reflect
        // functions.
        m.Add<RectOffset>("engine::RectOffset");
        m.Add<ColorBlock>("engine::ColorBlock");
        m.Add<Sprite>("engine::Sprite");
        m.Add<Font>("engine::Font");
        m.Add<RectTransform>("engine::RectTransform");
        m.Add<Canvas>("engine::Canvas");
        m.Add<CanvasScaler>("engine::CanvasScaler");
        // Base types are registered in their own right and ahead of types derived from them, as
        // Graphic before Text and Selectable before Toggle. A new UI class needs a line in this
        // list to be found by name.
        m.Add<Graphic>("engine::Graphic");
        m.Add<Image>("engine::Image");
        m.Add<Text>("engine::Text");
        m.Add<ColorPickerGradient>("engine::ColorPickerGradient");
        m.Add<RectMask2D>("engine::RectMask2D");
        m.Add<Selectable>("engine::Selectable");
        m.Add<Button>("engine::Button");
        m.Add<Toggle>("engine::Toggle");
        m.Add<ToggleGroup>("engine::ToggleGroup");
        m.Add<Slider>("engine::Slider");
        m.Add<InputField>("engine::InputField");
        m.Add<ScrollRect>("engine::ScrollRect");
        m.Add<LayoutElement>("engine::LayoutElement");
        m.Add<LayoutGroup>("engine::LayoutGroup");
        m.Add<VerticalLayoutGroup>("engine::VerticalLayoutGroup");
        m.Add<FlowLayoutGroup>("engine::FlowLayoutGroup");
        m.Add<ContentSizeFitter>("engine::ContentSizeFitter");
        m.Add<EventSystem>("engine::EventSystem");
        m.Add<ColorPicker>("engine::ColorPicker");
        m.Add<LogViewer>("engine::LogViewer");
        // The loaders are registered in the same callback as the types, so the Sprite and Font
        // classes and the means to load them become available together.
        AssetDatabase::RegisterLoader(
            ".sprite.json",
            [](const std::filesystem::path& f, const std::string& p) -> std::unique_ptr<Asset> {
                // The lambda's declared return type turns the result of LoadFile into an owning
                // Asset pointer, which gives this loader and the font loader the same signature.
                // Ownership passes to the caller.
                return Sprite::LoadFile(f, p);
            });
        AssetDatabase::RegisterLoader(
            ".ttf",
            [](const std::filesystem::path& f, const std::string& p) -> std::unique_ptr<Asset> {
                return Font::LoadFile(f, p);
            });
    });
}

}  // namespace engine
