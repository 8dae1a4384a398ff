/*
 * Converts plain values to and from JSON and copies them directly with the same outcome. Each Read
 * checks the JSON kind first, then the range, and reports a mismatch through the context; the code
 * after such a call relies on FailExpected not returning. Multi-component types are read into
 * local variables and assigned only once every component has passed, so a failed read leaves the
 * old value in place. Copy applies the acceptance rule of the matching Read, which means a change
 * to what Read accepts or normalises must be made in Copy too.
 */
#include "engine/reflect/ValueCodec.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/math/FiniteNumber.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Sorts the input by how the JSON library stores it: floating, unsigned or signed. Each path
// compares in a type wide enough for the stored number before narrowing to Int, so 200 read as
// sbyte fails against 127 instead of wrapping to -56.
template <class Int>
void ReadInteger(Int& v, const json& in, SerializeContext& ctx, const char* name) {
    if (!in.is_number_integer() && !in.is_number_unsigned()) {
        // A whole number written as 3.0 is still a whole number. The range is checked on the
        // double, before converting: a cast of 1e300 to an integer is undefined.
        if (in.is_number_float() && std::floor(in.get<double>()) == in.get<double>()) {
            const double d = in.get<double>();
            if (!(d >= double(std::numeric_limits<Int>::min()) &&
                  d <= double(std::numeric_limits<Int>::max())))
                ctx.FailExpected(std::string("a number in the range of ") + name, in);
            // The converted number is stored as a signed integer, so the second pass skips this
            // block and ends in the signed branch below: 3.0 becomes 3, while 3.5 has already
            // failed the floor test.
            return ReadInteger(v, json(static_cast<std::int64_t>(d)), ctx, name);
        }
        ctx.FailExpected(std::string("a whole number (") + name + ")", in);
    }
    // Parsed JSON integers without a minus sign are stored as unsigned, so this is the usual path
    // for them, even when Int is signed. Only the upper limit needs a test here.
    if (in.is_number_unsigned()) {
        auto u = in.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            ctx.FailExpected(std::string("a number in the range of ") + name, in);
        v = static_cast<Int>(u);
        return;
    }
    auto i = in.get<std::int64_t>();
    if constexpr (std::is_signed_v<Int>) {
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
            ctx.FailExpected(std::string("a number in the range of ") + name, in);
    } else {
        // The sign has to be tested before the cast: -1 cast to 64 bits unsigned equals the
        // maximum of ulong and would pass the second comparison.
        if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<Int>::max())
            ctx.FailExpected(std::string("a number in the range of ") + name, in);
    }
    v = static_cast<Int>(i);
}

// The range is tested on the double because narrowing an out-of-range value is undefined: 1e39 is
// a valid double but lies beyond the float maximum of about 3.4e38. Integers in the JSON are
// accepted as well, so 3 reads as 3.0f.
float ReadFloat(const json& in, SerializeContext& ctx) {
    if (!in.is_number()) ctx.FailExpected("a number", in);
    const double d = in.get<double>();
    if (!FiniteNumber::FitsFloat(d)) ctx.FailExpected("a number in the range of float", in);
    return float(d);
}

// Reads n floats from an array of exactly n numbers or from an object with the given keys.
void ReadFloats(float* out, size_t n, const json& in, SerializeContext& ctx, const char* what,
                const char* const* keys) {
    // The length must match exactly, since a shorter array would leave part of out unset. The
    // scope names the element being read, so an error in it is located at its index.
    if (in.is_array()) {
        if (in.size() != n) ctx.FailExpected(what, in);
        for (size_t i = 0; i < n; ++i) {
            SerializeContext::Scope s(ctx, i);
            out[i] = ReadFloat(in[i], ctx);
        }
        return;
    }
    // Keys beyond the n expected ones are ignored, but a missing one fails. That test comes before
    // the scope is opened, so the error refers to the whole object and not to a key that isn't
    // there.
    if (in.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = in.find(keys[i]);
            if (it == in.end()) ctx.FailExpected(what, in);
            SerializeContext::Scope s(ctx, keys[i]);
            out[i] = ReadFloat(*it, ctx);
        }
        return;
    }
    ctx.FailExpected(what, in);
}

// Listed in component order, because ReadFloats stores the value of keys[i] in out[i]. Shorter
// vectors use only the first n entries.
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};

// What ReadFloat accepts of a float written as a JSON number.
bool ReadableFloats(std::initializer_list<float> values) {
    for (float v : values)
        if (!FiniteNumber::FitsFloat(double(v))) return false;
    return true;
}

// Returns the value of one hexadecimal digit in either case ('b' and 'B' give 11), or -1 for any
// other character, which callers must test before combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Defines the three members for one integer type. Name only feeds the error messages. Copy cannot
// fail, because every value of the type is in range when read back.
#define INTEGER_CODEC(Type, Name)                                                 \
    void ValueCodec<Type>::Write(const Type& v, json& out, SerializeContext&) {   \
        out = v;                                                                  \
    }                                                                             \
    void ValueCodec<Type>::Read(Type& v, const json& in, SerializeContext& ctx) { \
        ReadInteger(v, in, ctx, Name);                                            \
    }                                                                             \
    bool ValueCodec<Type>::Copy(const Type& from, Type& to, CopyContext&) {       \
        to = from;                                                                \
        return true;                                                              \
    }
INTEGER_CODEC(std::int8_t, "sbyte")
INTEGER_CODEC(std::uint8_t, "byte")
INTEGER_CODEC(std::int16_t, "short")
INTEGER_CODEC(std::uint16_t, "ushort")
INTEGER_CODEC(std::int32_t, "int")
INTEGER_CODEC(std::uint32_t, "uint")
INTEGER_CODEC(std::int64_t, "long")
INTEGER_CODEC(std::uint64_t, "ulong")
#undef INTEGER_CODEC

void ValueCodec<bool>::Write(const bool& v, json& out, SerializeContext&) {
    out = v;
}
// Numbers and strings are not converted, so 0 and 1 are refused.
void ValueCodec<bool>::Read(bool& v, const json& in, SerializeContext& ctx) {
    if (!in.is_boolean()) ctx.FailExpected("true or false", in);
    v = in.get<bool>();
}
bool ValueCodec<bool>::Copy(const bool& from, bool& to, CopyContext&) {
    to = from;
    return true;
}

// Stored as a double, which holds every finite float exactly, so reading it back gives the same
// value.
void ValueCodec<float>::Write(const float& v, json& out, SerializeContext&) {
    out = v;
}
void ValueCodec<float>::Read(float& v, const json& in, SerializeContext& ctx) {
    v = ReadFloat(in, ctx);
}
bool ValueCodec<float>::Copy(const float& from, float& to, CopyContext&) {
    if (!ReadableFloats({from})) return false;
    to = from;
    return true;
}

void ValueCodec<double>::Write(const double& v, json& out, SerializeContext&) {
    out = v;
}
void ValueCodec<double>::Read(double& v, const json& in, SerializeContext& ctx) {
    if (!in.is_number()) ctx.FailExpected("a number", in);
    v = in.get<double>();
    if (!std::isfinite(v)) ctx.FailExpected("a finite number", in);
}
// Only finiteness matters here; unlike the float codecs there is no narrowing, so 1e39 is copied.
bool ValueCodec<double>::Copy(const double& from, double& to, CopyContext&) {
    if (!std::isfinite(from)) return false;
    to = from;
    return true;
}

void ValueCodec<std::string>::Write(const std::string& v, json& out, SerializeContext&) {
    out = v;
}
void ValueCodec<std::string>::Read(std::string& v, const json& in, SerializeContext& ctx) {
    if (!in.is_string()) ctx.FailExpected("a string", in);
    v = in.get<std::string>();
}
bool ValueCodec<std::string>::Copy(const std::string& from, std::string& to, CopyContext&) {
    to = from;  // into the existing capacity
    return true;
}

void ValueCodec<Vector2>::Write(const Vector2& v, json& out, SerializeContext&) {
    out = json::array({v.x, v.y});
}
void ValueCodec<Vector2>::Read(Vector2& v, const json& in, SerializeContext& ctx) {
    float f[2];
    ReadFloats(f, 2, in, ctx, "a 2D vector [x, y]", kXyzw);
    v = Vector2(f[0], f[1]);
}
bool ValueCodec<Vector2>::Copy(const Vector2& from, Vector2& to, CopyContext&) {
    if (!ReadableFloats({from.x, from.y})) return false;
    to = from;
    return true;
}

void ValueCodec<Vector3>::Write(const Vector3& v, json& out, SerializeContext&) {
    out = json::array({v.x, v.y, v.z});
}
void ValueCodec<Vector3>::Read(Vector3& v, const json& in, SerializeContext& ctx) {
    float f[3];
    ReadFloats(f, 3, in, ctx, "a 3D vector [x, y, z]", kXyzw);
    v = Vector3(f[0], f[1], f[2]);
}
bool ValueCodec<Vector3>::Copy(const Vector3& from, Vector3& to, CopyContext&) {
    if (!ReadableFloats({from.x, from.y, from.z})) return false;
    to = from;
    return true;
}

void ValueCodec<Vector4>::Write(const Vector4& v, json& out, SerializeContext&) {
    out = json::array({v.x, v.y, v.z, v.w});
}
void ValueCodec<Vector4>::Read(Vector4& v, const json& in, SerializeContext& ctx) {
    float f[4];
    ReadFloats(f, 4, in, ctx, "a 4D vector [x, y, z, w]", kXyzw);
    v = Vector4(f[0], f[1], f[2], f[3]);
}
bool ValueCodec<Vector4>::Copy(const Vector4& from, Vector4& to, CopyContext&) {
    if (!ReadableFloats({from.x, from.y, from.z, from.w})) return false;
    to = from;
    return true;
}

void ValueCodec<Quaternion>::Write(const Quaternion& q, json& out, SerializeContext&) {
    out = json::array({q.x, q.y, q.z, q.w});
}
// The element count picks the meaning: an array of three is Euler degrees, anything else must
// supply all four components. The array of three has to be caught first, because ReadFloats with n
// = 4 would refuse it. An object holding just x, y and z is refused too, as w is missing.
void ValueCodec<Quaternion>::Read(Quaternion& q, const json& in, SerializeContext& ctx) {
    const char* what = "a rotation: Euler degrees [x, y, z] or components [x, y, z, w]";
    if (in.is_array() && in.size() == 3) {
        float f[3];
        ReadFloats(f, 3, in, ctx, what, kXyzw);
        q = Quaternion::Euler(f[0], f[1], f[2]);
        return;
    }
    float f[4];
    ReadFloats(f, 4, in, ctx, what, kXyzw);
    // Components typed by hand rarely have unit length, so they are scaled to it: [0, 0, 0, 2]
    // becomes (0, 0, 0, 1).
    q = Quaternion(f[0], f[1], f[2], f[3]).normalized();
}
bool ValueCodec<Quaternion>::Copy(const Quaternion& from, Quaternion& to, CopyContext&) {
    if (!ReadableFloats({from.x, from.y, from.z, from.w})) return false;
    to = Quaternion(from.x, from.y, from.z, from.w).normalized();  // as Read takes components
    return true;
}

void ValueCodec<Color>::Write(const Color& c, json& out, SerializeContext&) {
    out = json::array({c.r, c.g, c.b, c.a});
}
void ValueCodec<Color>::Read(Color& c, const json& in, SerializeContext& ctx) {
    const char* what = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"";
    if (in.is_string()) {
        const std::string s = in.get<std::string>();
        // The length is tested first, so s[0] is never looked at in an empty string and the loop
        // below always finds complete digit pairs.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.FailExpected(what, in);
        float ch[4] = {0, 0, 0, 1};
        // Pair i sits at characters 1 + 2i and 2 + 2i. "#FF8000" has 7 characters, so i runs from
        // 0 to 2 and gives 255, 128 and 0, that is 1, about 0.502 and 0; alpha keeps its default
        // of 1. With 9 characters a fourth pair replaces alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) ctx.FailExpected(what, in);
            ch[i] = float(hi * 16 + lo) / 255.0f;
        }
        c = Color(ch[0], ch[1], ch[2], ch[3]);
        return;
    }
    // ReadFloats isn't used because it takes one fixed length, while alpha is optional here and
    // stays 1 when left out.
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) ctx.FailExpected(what, in);
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        SerializeContext::Scope s(ctx, i);
        f[i] = ReadFloat(in[i], ctx);
    }
    c = Color(f[0], f[1], f[2], f[3]);
}
bool ValueCodec<Color>::Copy(const Color& from, Color& to, CopyContext&) {
    if (!ReadableFloats({from.r, from.g, from.b, from.a})) return false;
    to = from;
    return true;
}

void ValueCodec<Rect>::Write(const Rect& r, json& out, SerializeContext&) {
    out = json::array({r.x, r.y, r.width, r.height});
}
void ValueCodec<Rect>::Read(Rect& r, const json& in, SerializeContext& ctx) {
    // The last two keys differ from the vector ones, so an object must spell out width and height.
    static constexpr const char* keys[] = {"x", "y", "width", "height"};
    float f[4];
    ReadFloats(f, 4, in, ctx, "a rectangle [x, y, width, height]", keys);
    r = Rect(f[0], f[1], f[2], f[3]);
}
bool ValueCodec<Rect>::Copy(const Rect& from, Rect& to, CopyContext&) {
    if (!ReadableFloats({from.x, from.y, from.width, from.height})) return false;
    to = from;
    return true;
}

void ValueCodec<Bounds>::Write(const Bounds& b, json& out, SerializeContext& ctx) {
    json c, s;
    ValueCodec<Vector3>::Write(b.center, c, ctx);
    ValueCodec<Vector3>::Write(b.size(), s, ctx);
    out = json{{"center", c}, {"size", s}};
}
void ValueCodec<Bounds>::Read(Bounds& b, const json& in, SerializeContext& ctx) {
    // Both keys must be known to exist before the indexing below, since operator[] on a const JSON
    // object is undefined for a missing key.
    if (!in.is_object() || !in.contains("center") || !in.contains("size"))
        ctx.FailExpected("bounds {\"center\": [x, y, z], \"size\": [x, y, z]}", in);
    Vector3 c, s;
    {
        SerializeContext::Scope sc(ctx, "center");
        ValueCodec<Vector3>::Read(c, in["center"], ctx);
    }
    {
        SerializeContext::Scope sc(ctx, "size");
        ValueCodec<Vector3>::Read(s, in["size"], ctx);
    }
    b = Bounds(c, s);
}
bool ValueCodec<Bounds>::Copy(const Bounds& from, Bounds& to, CopyContext&) {
    // Written as centre and size, read back through the constructor.
    const Vector3 size = from.size();
    // Tests the six numbers Write would emit, so the size is checked as size() returns it.
    if (!ReadableFloats({from.center.x, from.center.y, from.center.z, size.x, size.y, size.z}))
        return false;
    to = Bounds(from.center, size);
    return true;
}

}  // namespace engine
