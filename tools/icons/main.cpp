// crewfall_make_icons: draws the game's UI icons and sprites into content/ui/ (PNG files, and a
// .sprite.json next to each, with the border widths of the panels that stretch):
//   joystick_ring, joystick_knob, coin, haptics_on, haptics_off, crew, crew_white, red_cross,
//   panel_rounded (filled) and panel_rounded_outline (a frame).
// White shapes (ring, knob, haptics, panels) take the image's colour in the UI; the coin, the crew
// icon and the cross carry their own colours (crew_white is the crew icon for tinting). Usage:
// crewfall_make_icons [output folder].

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/icons/IconCanvas.h"

using icons::Capsule;
using icons::Circle;
using icons::IconCanvas;
using icons::Rgba;
using icons::RoundedBox;

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};

// The description is written only after its PNG has succeeded. `border` is in image pixels and
// used for all four sides; 0 leaves the entry out.
bool Save(const IconCanvas& c, const std::filesystem::path& folder, const std::string& name,
          int border = 0) {
    const auto png = folder / (name + ".png");
    if (!c.WritePng(png.string())) {
        std::fprintf(stderr, "cannot write %s\n", png.string().c_str());
        return false;
    }
    std::ofstream json(folder / (name + ".sprite.json"));
    // The path says ui/ whatever `folder` is, so the text does not change with the output folder.
    json << "{\"texture\": \"ui/" << name << ".png\"";
    if (border > 0)
        json << ", \"border\": [" << border << ", " << border << ", " << border << ", " << border
             << "]";
    json << "}\n";
    return bool(json);
}

IconCanvas JoystickRing() {
    IconCanvas c(256, 256);
    // A soft disc with a clear rim: the stick's reach, readable over any floor.
    c.Fill([](float x, float y) { return Circle(x, y, 128, 128, 124); }, {1, 1, 1, 0.18f});
    // The absolute value of a distance minus 6 is a band 12 pixels wide: it covers radius 112 to
    // 124 and so ends flush with the disc.
    c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 128, 128, 118)) - 6; },
           {1, 1, 1, 0.85f});
    return c;
}

IconCanvas JoystickKnob() {
    IconCanvas c(128, 128);
    c.FillShaded([](float x, float y) { return Circle(x, y, 64, 64, 60); },
                 [](float, float y) {
                     // y points up, so the knob brightens from about 0.82 at the bottom to 1 at
                     // the top.
                     const float shade = 0.82f + 0.18f * (y / 128);
                     return Rgba{shade, shade, shade, 1};
                 });
    c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 64, 58)) - 2; }, {1, 1, 1, 1});
    return c;
}

IconCanvas Coin() {
    IconCanvas c(128, 128);
    c.Fill([](float x, float y) { return Circle(x, y, 64, 64, 60); }, {0.80f, 0.55f, 0.08f, 1});
    // Radius 52 over the darker disc of 60 leaves an 8 pixel rim.
    c.FillShaded([](float x, float y) { return Circle(x, y, 64, 64, 52); },
                 [](float x, float y) {
                     // Runs from 0 at the lower left corner to 1 at the upper right, taking green
                     // from 0.78 to 0.90.
                     const float t = (x + y) / 256;
                     return Rgba{1.0f, 0.78f + 0.12f * t, 0.18f + 0.2f * t, 1};
                 });
    c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 64, 64, 40)) - 3; },
           {0.85f, 0.6f, 0.1f, 1});
    // A raised bar in the middle, like a minted mark.
    c.Fill([](float x, float y) { return RoundedBox(x, y, 64, 64, 7, 24, 6); },
           {0.88f, 0.62f, 0.1f, 1});
    // A faint highlight towards the upper left, painted last so that it lies over the coin's face.
    c.Fill([](float x, float y) { return Circle(x, y, 46, 86, 9); }, {1, 1, 1, 0.45f});
    return c;
}

// The maximum with the negated inner box cuts the screen out of the body. The inner box sits 2
// pixels higher, leaving 14 pixels of frame below, 10 above and 8 at the sides.
float Phone(float x, float y) {
    const float outer = RoundedBox(x, y, 64, 64, 24, 40, 8);
    const float inner = RoundedBox(x, y, 64, 66, 16, 28, 3);
    return std::max(outer, -inner);
}

IconCanvas HapticsOn() {
    IconCanvas c(128, 128);
    c.Fill(Phone, kWhite);
    // The button, from y = 27 to 33, fits in the band below the screen, which spans 24 to 38.
    c.Fill([](float x, float y) { return Circle(x, y, 64, 30, 3); }, kWhite);
    // Two vibration arcs on each side.
    for (float side : {-1.0f, 1.0f})
        for (float r : {34.0f, 46.0f})
            c.Fill(
                [side, r](float x, float y) {
                    const float d = std::fabs(Circle(x, y, 64, 64, r)) - 3;
                    // Mirrored by `side`, so dx is positive on the side being drawn and one
                    // formula serves both.
                    const float dx = (x - 64) * side;
                    // Only the parts beside the phone, within 35 degrees of the horizontal.
                    const float keep = std::fabs(y - 64) - dx * 0.7f;
                    // The maximum keeps only what lies in all three regions. The last one starts
                    // 28 pixels from the middle, 4 beyond the phone's edge at 24.
                    return std::max({d, keep, 28 - dx});
                },
                kWhite);
    return c;
}

IconCanvas HapticsOff() {
    IconCanvas c(128, 128);
    c.Fill(Phone, {1, 1, 1, 0.55f});
    // Wider than the white stroke painted next by 2.5 pixels on each side, which leaves a dark
    // edge that sets the stroke off from the phone.
    c.Fill([](float x, float y) { return Capsule(x, y, 26, 22, 102, 106, 7); }, {0, 0, 0, 0.6f});
    c.Fill([](float x, float y) { return Capsule(x, y, 26, 22, 102, 106, 4.5f); }, kWhite);
    return c;
}

// The crew member in red; the kill panel's icon is the same figure in white, tinted in the UI with
// each victim's body colour.
IconCanvas Crew(Rgba body = {0.86f, 0.18f, 0.18f, 1}, Rgba dark = {0.55f, 0.08f, 0.1f, 1}) {
    IconCanvas c(128, 128);
    auto backpack = [](float x, float y) { return RoundedBox(x, y, 30, 60, 12, 24, 8); };
    auto torso = [](float x, float y) {
        const float top = Capsule(x, y, 64, 56, 64, 82, 30);
        const float legs =
            std::min(RoundedBox(x, y, 50, 30, 13, 20, 8), RoundedBox(x, y, 80, 30, 13, 20, 8));
        return std::min(top, legs);
    };
    c.Fill([&](float x, float y) { return std::min(backpack(x, y), torso(x, y)) - 3; },
           {0.1f, 0.05f, 0.06f, 1});
    c.Fill(backpack, dark);
    c.FillShaded(torso, [&](float x, float) {
        const float k = 0.85f + 0.15f * (x / 128);
        return Rgba{body.r * k, body.g * k, body.b * k, 1};
    });
    c.Fill([](float x, float y) { return RoundedBox(x, y, 76, 86, 22, 12, 11); },
           {0.1f, 0.05f, 0.06f, 1});
    c.FillShaded([](float x, float y) { return RoundedBox(x, y, 76, 86, 19, 9, 9); },
                 [](float, float y) {
                     return Rgba{0.55f + (y - 77) / 60, 0.80f + (y - 77) / 90, 0.95f, 1};
                 });
    return c;
}

IconCanvas RedCross() {
    IconCanvas c(128, 128);
    auto cross = [](float x, float y, float r) {
        return std::min(Capsule(x, y, 24, 24, 104, 104, r), Capsule(x, y, 24, 104, 104, 24, r));
    };
    // The dark cross is 4 pixels thicker all round than the red one painted over it, and its round
    // ends reach from 8 to 120, inside the image.
    c.Fill([&](float x, float y) { return cross(x, y, 16); }, {0.35f, 0.02f, 0.02f, 1});
    c.Fill([&](float x, float y) { return cross(x, y, 12); }, {0.92f, 0.12f, 0.12f, 1});
    return c;
}

IconCanvas Panel(bool outline) {
    IconCanvas c(64, 64);
    // The frame's band reaches 2 pixels either side of half size 30, so it touches the image's
    // edge at 32 and its outer corners have radius 24, the same as the filled panel's.
    if (outline)
        c.Fill([](float x, float y) { return std::fabs(RoundedBox(x, y, 32, 32, 30, 30, 22)) - 2; },
               kWhite);
    else
        c.Fill([](float x, float y) { return RoundedBox(x, y, 32, 32, 31, 31, 24); }, kWhite);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "content/ui";
    std::filesystem::create_directories(folder);
    bool ok = true;
    ok &= Save(JoystickRing(), folder, "joystick_ring");
    ok &= Save(JoystickKnob(), folder, "joystick_knob");
    ok &= Save(Coin(), folder, "coin");
    ok &= Save(HapticsOn(), folder, "haptics_on");
    ok &= Save(HapticsOff(), folder, "haptics_off");
    ok &= Save(Crew(), folder, "crew");
    ok &= Save(Crew({1, 1, 1, 1}, {0.68f, 0.68f, 0.68f, 1}), folder, "crew_white");
    ok &= Save(RedCross(), folder, "red_cross");
    ok &= Save(Panel(false), folder, "panel_rounded", 26);
    ok &= Save(Panel(true), folder, "panel_rounded_outline", 26);
    std::printf("%s icons in %s\n", ok ? "wrote" : "failed to write", folder.string().c_str());
    return ok ? 0 : 1;
}
