/*
 * Turns the math value types into text. Float components go through Number, which fixes them at
 * two decimals, and Tuple joins them in parentheses; composite types reuse the ToString of their
 * parts. Each stream operator writes what the matching ToString returns, so a change of format
 * there reaches both.
 */
#include "engine/math/MathFormat.h"

#include <cstdio>
#include <initializer_list>
#include <ostream>

namespace engine {

namespace {

std::string Number(float f) {
    // The longest finite float, about -3.4e38, takes a sign, 39 digits, the point and two
    // decimals: 43 characters plus the terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(f));
    // "-0.00" says nothing the reader can use and breaks comparisons of printed values.
    const std::string s = text;
    // -0.004 comes out as "0.00", while -0.006 stays "-0.01".
    return s == "-0.00" ? "0.00" : s;
}

std::string Tuple(std::initializer_list<float> values) {
    std::string s = "(";
    for (const float v : values) {
        // A size above 1 means a value already follows the opening parenthesis, so the first value
        // gets no separator.
        if (s.size() > 1) s += ", ";
        s += Number(v);
    }
    return s + ")";
}

}  // namespace

std::string ToString(const Vector2& v) {
    return Tuple({v.x, v.y});
}
std::string ToString(const Vector3& v) {
    return Tuple({v.x, v.y, v.z});
}
std::string ToString(const Vector4& v) {
    return Tuple({v.x, v.y, v.z, v.w});
}
std::string ToString(const Quaternion& q) {
    return Tuple({q.x, q.y, q.z, q.w});
}
std::string ToString(const Color& c) {
    return Tuple({c.r, c.g, c.b, c.a});
}

std::string ToString(const Color32& c) {
    // std::to_string takes the bytes as int, so 255 prints as "255" and not as a character.
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

std::string ToString(const Rect& r) {
    return "(x:" + Number(r.x) + ", y:" + Number(r.y) + ", width:" + Number(r.width) +
           ", height:" + Number(r.height) + ")";
}

std::string ToString(const Bounds& b) {
    return "Center: " + ToString(b.center) + ", Extents: " + ToString(b.extents);
}

std::string ToString(const Ray& r) {
    return "Origin: " + ToString(r.origin) + ", Dir: " + ToString(r.direction);
}

std::string ToString(const Plane& p) {
    return "(normal:" + ToString(p.normal) + ", distance:" + Number(p.distance) + ")";
}

std::string ToString(const Matrix4x4& m) {
    std::string s;
    for (int row = 0; row < 4; ++row) {
        // The break goes before rows 1 to 3, so the text ends without a newline.
        if (row > 0) s += "\n";
        s += Tuple({m(row, 0), m(row, 1), m(row, 2), m(row, 3)});
    }
    return s;
}

// The text is complete before the stream sees it: the stream's precision has no effect, and a set
// width pads the whole text, not each component.
std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << ToString(v);
}
std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << ToString(v);
}
std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << ToString(v);
}
std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << ToString(q);
}
std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << ToString(c);
}
std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << ToString(c);
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << ToString(r);
}
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << ToString(b);
}
std::ostream& operator<<(std::ostream& out, const Ray& r) {
    return out << ToString(r);
}
std::ostream& operator<<(std::ostream& out, const Plane& p) {
    return out << ToString(p);
}
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    return out << ToString(m);
}

}  // namespace engine
