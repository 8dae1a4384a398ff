#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Vector4.h"

namespace engine {

// A colour with float channels, nominally 0..1 (brighter values are allowed). Alpha defaults to 1:
// Color() is opaque black. == is exact.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Bytes to channels: 255 becomes 1.
    Color(const Color32& c);
    // Channels to bytes, clamped to 0..1 and rounded to the nearest byte (halves to even).
    operator Color32() const;
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A slightly warm yellow (1, 235/255, 4/255), the value content made with mainstream engines
    // expects; pure yellow is Color(1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    // Transparent black.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // a..b at t clamped to [0, 1], all four channels; exact at both ends, so a fade driven to
    // t = 1 ends on b.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    // Hue, saturation and value, each in [0, 1] (hue 0 is red, 1/3 green, 2/3 blue). Greys have
    // hue 0 and saturation 0. Alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // The opaque colour of the given hue, saturation and value; hue wraps (1 is red again).
    static Color HSVToRGB(float h, float s, float v);

    // Perceived brightness (Rec. 601 weights).
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // The largest of r, g and b.
    float maxColorComponent() const;

    // 0 is r, 1 is g, 2 is b, 3 is a; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    // Arithmetic acts on all four channels.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& c, float s) {
        return {c.r * s, c.g * s, c.b * s, c.a * s};
    }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    friend constexpr Color operator/(const Color& c, float s) {
        return {c.r / s, c.g / s, c.b / s, c.a / s};
    }
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr Color& operator/=(float s) { return *this = *this / s; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
