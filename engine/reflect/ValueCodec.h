#pragma once
// ValueCodec<T>: how a plain value type is written to and read from JSON. The engine provides
// codecs for bool, the integer and floating types, strings and the math types; a module may add its
// own by specialising the template (with kName, Write and Read) before the type is first reflected.
// The context is there for codecs that resolve references (handler lists) and for error locations.
//
// JSON forms accepted when reading:
//   bool: true/false          integers: whole numbers in range       float/double: any number
//   string: a string          Vector2/3/4: [x, y(, z(, w))] or {"x":..,"y":..}
//   Quaternion: [x, y, z] Euler degrees, or [x, y, z, w] components, or {"x","y","z","w"}
//   Color: [r, g, b(, a)] or "#RRGGBB" / "#RRGGBBAA"      Rect: [x, y, width, height]
//   Bounds: {"center": [..], "size": [..]}
// Written forms are the array forms (quaternions as components, so that copies are exact).
//
// A codec may also give Copy(from, to, ctx): `to` as Read would leave it after Write(from), without
// the JSON (false where that round trip fails), so that copies of objects need no document; a type
// whose codec has none is copied through a document. kReadReplacesWhole says that Read sets the
// whole value, nothing of the old one surviving, so that lists of it can be copied into their
// existing elements. The engine's codecs have both: their Copy assigns (normalising rotations, as
// Read does) and refuses numbers that are not finite, which Read refuses.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class CopyContext;
class SerializeContext;

template <class T>
struct ValueCodec;  // no codec: not a plain value type

#define ENGINE_VALUE_CODEC(Type, Name)                                                \
    template <>                                                                       \
    struct ValueCodec<Type> {                                                         \
        static constexpr const char* kName = Name;                                    \
        static constexpr bool kReadReplacesWhole = true;                              \
        static void Write(const Type& v, nlohmann::json& out, SerializeContext& ctx); \
        static void Read(Type& v, const nlohmann::json& in, SerializeContext& ctx);   \
        static bool Copy(const Type& from, Type& to, CopyContext& ctx);               \
    };

ENGINE_VALUE_CODEC(bool, "bool")
ENGINE_VALUE_CODEC(std::int8_t, "sbyte")
ENGINE_VALUE_CODEC(std::uint8_t, "byte")
ENGINE_VALUE_CODEC(std::int16_t, "short")
ENGINE_VALUE_CODEC(std::uint16_t, "ushort")
ENGINE_VALUE_CODEC(std::int32_t, "int")
ENGINE_VALUE_CODEC(std::uint32_t, "uint")
ENGINE_VALUE_CODEC(std::int64_t, "long")
ENGINE_VALUE_CODEC(std::uint64_t, "ulong")
ENGINE_VALUE_CODEC(float, "float")
ENGINE_VALUE_CODEC(double, "double")
ENGINE_VALUE_CODEC(std::string, "string")
ENGINE_VALUE_CODEC(Vector2, "Vector2")
ENGINE_VALUE_CODEC(Vector3, "Vector3")
ENGINE_VALUE_CODEC(Vector4, "Vector4")
ENGINE_VALUE_CODEC(Quaternion, "Quaternion")
ENGINE_VALUE_CODEC(Color, "Color")
ENGINE_VALUE_CODEC(Rect, "Rect")
ENGINE_VALUE_CODEC(Bounds, "Bounds")

}  // namespace engine
