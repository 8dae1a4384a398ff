// A test canvas drawn for real through EGL (Mesa's software rasteriser when there is no GPU):
// texts of several sizes, plain, sliced and filled images, a slider and the colour picker. The
// frame is written as a PNG (to $CREWFALL_UI_SCREENSHOT, else the temp folder) for a person to
// look at, and checked at a few known pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/EglSurfacelessDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Color;
using engine::DefaultControls;
using engine::Vector2;

// Holds one pixel's red, green and blue on the 0 to 255 scale; alpha is dropped because the checks
// below don't need it.
struct Rgb {
    int r, g, b;
};

// Reads one pixel, counting y up from the bottom as the canvas does. The image stores its top row
// first, so y is flipped: in a 960 high frame, yFromBottom 70 reads row 889. The point must lie
// inside the image, because the index is used as it is.
Rgb At(const engine::PixelImage& image, int x, int yFromBottom) {
    const int y = image.height - 1 - yFromBottom;
    const std::uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

TEST(CanvasScreenshot, DrawsTextsImagesSliderAndColorPicker) {
    ui_test::UiEngine ui;
    std::string why;
    // Half the reference size: the scaler draws the 1080 x 1920 layout at scale 0.5.
    auto device = engine::EglSurfacelessDevice::Create(540, 960, why);
    // Without EGL the test is skipped, not failed, with the reason the device gave.
    if (!device) GTEST_SKIP() << "EGL surfaceless rendering cannot start here: " << why;
    // Taken before the move below, which leaves device empty; the pixels are read back through
    // this pointer after the render system owns the device.
    engine::EglSurfacelessDevice* egl = device.get();
    ui->AddSystem<engine::RenderSystem>(std::move(device));
    engine::Transform* root = ui.root();

    // Created first, so that everything made after it under the same root draws on top.
    engine::Image* background =
        DefaultControls::CreateImage("Background", root, Color(0.93f, 0.94f, 0.96f, 1));
    background->rectTransform()->Stretch();
    const int sizes[] = {28, 40, 56, 80, 120};
    // Centre of the next line of text. Each step down is the box height plus 10: the size 28 line
    // is 36.4 high, so the size 40 line is centred at 813.6.
    float y = 860;
    for (int size : sizes) {
        DefaultControls::CreateText("Text", root, "Crewfall " + std::to_string(size) + " Ägj", size,
                                    {1000, size * 1.3f}, {0, y});
        y -= size * 1.3f + 10;
    }
    engine::Text* wrapped = DefaultControls::CreateText(
        "Wrapped", root,
        "Wrapped text flows onto new lines at spaces and stays inside its box; centred.", 36,
        {460, 200}, {-270, 180});
    wrapped->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Same box as the wrapped text, as a faint tint, so that a person can see whether a line
    // leaves it.
    DefaultControls::CreateImage("Frame", root, Color(0.2f, 0.2f, 0.25f, 0.15f), {460, 200},
                                 {-270, 180});

    DefaultControls::CreateImage("Red", root, Color(0.9f, 0.15f, 0.15f, 1), {160, 160},
                                 {-420, -60});
    // Overlaps the red square's lower right corner and is partly transparent, so the frame shows
    // blending. It starts at x = -410, which leaves the red pixel checked below uncovered.
    DefaultControls::CreateImage("Green", root, Color(0.15f, 0.75f, 0.3f, 0.8f), {160, 160},
                                 {-330, -120});
    engine::Texture2D checker(8, 8);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            checker.SetPixel(i, j, (i + j) % 2 ? Color(0.2f, 0.3f, 0.8f, 1) : Color::white());
    // Point filtering keeps the texels sharp when 8 of them are stretched over 160 units, 10
    // screen pixels each.
    checker.filterMode = engine::FilterMode::Point;
    checker.Apply();
    auto checkerSprite = engine::Sprite::Create(&checker);
    engine::Image* sprite =
        DefaultControls::CreateImage("Checker", root, Color::white(), {160, 160}, {-150, -90});
    sprite->SetSprite(checkerSprite.get());
    engine::Image* filled = DefaultControls::CreateImage("Filled", root, Color(1, 0.6f, 0.1f, 1),
                                                         {160, 40}, {-150, -220});
    filled->SetType(engine::ImageType::Filled);
    filled->SetFillAmount(0.6f);

    // The generated icons, through the sprite loader, on a sliced rounded panel.
    engine::Image* tray = DefaultControls::CreateImage("Tray", root, Color(0.16f, 0.18f, 0.24f, 1),
                                                       {500, 330}, {250, -90});
    tray->SetSprite(ui->assets().Load<engine::Sprite>("ui/panel_rounded.sprite.json"));
    tray->SetType(engine::ImageType::Sliced);
    const char* icons[] = {"joystick_ring", "joystick_knob", "coin",      "haptics_on",
                           "haptics_off",   "crew",          "red_cross", "panel_rounded_outline"};
    // Two rows of four, 110 apart, which leaves 10 between the icons. Icon 5, for example, lands
    // in column 1 of the lower row, at (-55, -65).
    for (int i = 0; i < 8; ++i) {
        engine::Image* icon =
            DefaultControls::CreateImage(icons[i], tray->transform(), Color::white(), {100, 100},
                                         {-165.0f + 110 * float(i % 4), i < 4 ? 65.0f : -65.0f});
        icon->SetSprite(
            ui->assets().Load<engine::Sprite>(std::string("ui/") + icons[i] + ".sprite.json"));
    }

    engine::Slider* slider = DefaultControls::CreateSlider("Slider", root, {700, 60}, {0, -330});
    slider->SetValue(0.35f);

    auto* pickerObject = DefaultControls::CreateUiObject("Picker", root, {520, 540}, {0, -660});
    auto* picker = pickerObject->AddComponent<engine::ColorPicker>();
    picker->SetHSV(0.58f, 0.7f, 0.8f);

    // Nothing has been drawn until frames run, so this has to come before the pixels are read.
    ui->RunFrames(2);
    engine::PixelImage frame;
    ASSERT_TRUE(egl->ReadPixels(frame, why)) << why;
    const char* env = std::getenv("CREWFALL_UI_SCREENSHOT");
    const std::string file =
        env ? env : (std::filesystem::temp_directory_path() / "crewfall_ui_canvas.png").string();
    // Only an expectation, so the pixel checks still run when the file cannot be written.
    EXPECT_TRUE(engine::Screenshot::WritePng(frame, file)) << file;

    // Screen pixel of a canvas point (centre-anchored units at scale 0.5).
    auto px = [](Vector2 p) { return Vector2(270 + p.x * 0.5f, 480 + p.y * 0.5f); };
    // Canvas (-460, -20) is screen pixel (40, 470). A red of 0.9 is about 230 and a green of 0.15
    // about 38, so the limits leave some slack.
    const Vector2 red = px({-460, -20});
    const Rgb r = At(frame, int(red.x), int(red.y));
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.g, 60);
    // An empty spot below the last line of text and right of the wrapped box: pixel (470, 630).
    const Vector2 bg = px({400, 300});
    const Rgb b = At(frame, int(bg.x), int(bg.y));
    EXPECT_GT(b.r, 220);
    EXPECT_GT(b.b, 225);
    // The saturation/value square is black along its bottom edge.
    const Vector2 dark = px({-60, -660 - 270 + 110});
    // The picker's bottom edge is at -660 - 270 = -930; 110 above it is canvas y -820, pixel (240,
    // 70). The limit on the sum allows for a point slightly above the black edge.
    const Rgb d = At(frame, int(dark.x), int(dark.y));
    EXPECT_LT(d.r + d.g + d.b, 60);
    EXPECT_GT(engine::UiSystem::Find()->stats().drawCalls, 0);
}

}  // namespace
