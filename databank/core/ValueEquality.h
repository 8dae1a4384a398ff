#pragma once
// ValueEquality<T>: the equality the data bank uses to decide whether a write changes a value (and
// so notifies). It is exact value equality: floating-point values compare exactly, with NaN equal
// to NaN so that rewriting a NaN is no change; the engine's vectors and rotations compare component
// by component, not with the tolerance of their operator== — a tolerance would make a slowly
// changing value never be stored at all. Every other type uses its operator==. A module may
// specialise the template for a type of its own.

#include <cmath>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace OrvoGames::Internal::DataBank {

template <class T>
struct ValueEquality {
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
};

namespace detail {
inline bool SameFloat(float a, float b) {
    return ValueEquality<float>::Equal(a, b);
}
}  // namespace detail

template <>
struct ValueEquality<engine::Vector2> {
    static bool Equal(const engine::Vector2& a, const engine::Vector2& b) {
        return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y);
    }
};

template <>
struct ValueEquality<engine::Vector3> {
    static bool Equal(const engine::Vector3& a, const engine::Vector3& b) {
        return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y) &&
               detail::SameFloat(a.z, b.z);
    }
};

template <>
struct ValueEquality<engine::Vector4> {
    static bool Equal(const engine::Vector4& a, const engine::Vector4& b) {
        return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y) &&
               detail::SameFloat(a.z, b.z) && detail::SameFloat(a.w, b.w);
    }
};

template <>
struct ValueEquality<engine::Quaternion> {
    static bool Equal(const engine::Quaternion& a, const engine::Quaternion& b) {
        return detail::SameFloat(a.x, b.x) && detail::SameFloat(a.y, b.y) &&
               detail::SameFloat(a.z, b.z) && detail::SameFloat(a.w, b.w);
    }
};

}  // namespace OrvoGames::Internal::DataBank
