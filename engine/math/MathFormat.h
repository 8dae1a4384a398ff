#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Readable text for the value types, for logs, the console and test failures (GoogleTest finds
// the operator<< overloads). Components print with 2 decimals in parentheses, "(1.00, 0.50, 0.00)";
// values that round to zero print as 0.00, never -0.00.
//
// Vector2/3/4: "(x, y[, z[, w]])"    Quaternion: "(x, y, z, w)"    Color: "(r, g, b, a)"
// Color32: "(r, g, b, a)" as integers    Rect: "(x:.., y:.., width:.., height:..)"
// Bounds: "Center: (..), Extents: (..)"    Ray: "Origin: (..), Dir: (..)"
// Plane: "(normal:(..), distance:..)"    Matrix4x4: four rows of four values, one line each.
std::string ToString(const Vector2& v);
std::string ToString(const Vector3& v);
std::string ToString(const Vector4& v);
std::string ToString(const Quaternion& q);
std::string ToString(const Color& c);
std::string ToString(const Color32& c);
std::string ToString(const Rect& r);
std::string ToString(const Bounds& b);
std::string ToString(const Ray& r);
std::string ToString(const Plane& p);
std::string ToString(const Matrix4x4& m);

std::ostream& operator<<(std::ostream& out, const Vector2& v);
std::ostream& operator<<(std::ostream& out, const Vector3& v);
std::ostream& operator<<(std::ostream& out, const Vector4& v);
std::ostream& operator<<(std::ostream& out, const Quaternion& q);
std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Color32& c);
std::ostream& operator<<(std::ostream& out, const Rect& r);
std::ostream& operator<<(std::ostream& out, const Bounds& b);
std::ostream& operator<<(std::ostream& out, const Ray& r);
std::ostream& operator<<(std::ostream& out, const Plane& p);
std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace engine
