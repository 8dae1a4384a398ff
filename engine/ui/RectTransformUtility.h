#pragma once
// RectTransformUtility: between screen points and UI rectangles. `camera` is the canvas's event
// camera: null for overlay canvases (whose units are screen pixels in world space), the viewing
// camera for world-space canvases (the screen ray is met with the rectangle's plane).

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The screen point in `rect`'s local space (origin at its pivot). False when the screen ray
    /// runs parallel to the rectangle's plane or meets it behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    /// The point in world space where the screen ray meets the rectangle's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);
    /// A world point on the screen (overlay: the point itself).
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
