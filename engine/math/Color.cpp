/*
 * Converts colours between float channels, bytes and hue-saturation-value, and blends them. Hue
 * runs from 0 to 1 around the colour circle, split into six sectors that both HSV functions use.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Clamping first keeps the cast in range: 1.5 becomes 255 instead of wrapping, and 0.2 becomes 51.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color::operator Color32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t),
            std::lerp(a.a, b.a, t)};
}

// Ignores alpha. The outputs must not refer to channels of rgb, because v and s are written before
// the last reads. Grey has no hue and reports 0. For (0, 0.5, 1) blue is largest, so sector = 4 -
// 0.5 = 3.5 and h is about 0.583.
void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (rgb.r == max) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (rgb.g == max) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    // Reds leaning to blue have a negative sector, which wraps round: -0.5 / 6 becomes about
    // 0.917.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    const float scaled = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The cap at 5 covers rounding that brings scaled up to 6.
    const int sector = Mathf::Min(Mathf::FloorToInt(scaled), 5);
    const float f = scaled - static_cast<float>(sector);
    // p is the lowest channel, q falls and t rises across a sector. With s = v = 1 and scaled =
    // 3.5, p = 0 and q = 0.5, so case 3 returns (0, 0.5, 1).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

float Color::maxColorComponent() const {
    return Mathf::Max(r, Mathf::Max(g, b));
}

float& Color::operator[](int index) {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
    }
    throw std::out_of_range("Color index " + std::to_string(index) + " is not 0, 1, 2 or 3");
}

float Color::operator[](int index) const {
    // Shares the switch and its exception with the other overload; the cast is harmless because
    // the channel is only read.
    return const_cast<Color&>(*this)[index];
}

}  // namespace engine
