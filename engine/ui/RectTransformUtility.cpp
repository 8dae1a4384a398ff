/*
 * Converts between screen points and UI rectangles, meeting a viewing ray with the rectangle's
 * plane. The screen-point methods build on one another: world point, then local point, then
 * containment. A failure in the first carries through as false, with the output point left
 * unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& p,
                                                              const Camera* camera,
                                                              Vector3& world) {
    const Transform* t = rect.transform();
    // Without a camera the line runs along +z through the screen point, starting at the pivot's
    // depth.
    const Vector3 origin = camera ? camera->ScreenPointToRay(Vector3(p.x, p.y, 0)).origin
                                  : Vector3(p.x, p.y, t->position().z);
    const Vector3 direction =
        camera ? camera->ScreenPointToRay(Vector3(p.x, p.y, 0)).direction : Vector3(0, 0, 1);
    const Vector3 normal = t->rotation() * Vector3(0, 0, 1);
    const float along = Vector3::Dot(direction, normal);
    // The ray is nearly parallel to the plane; dividing by this would give a huge or infinite
    // distance.
    if (std::fabs(along) < 1e-6f) return false;
    const float distance = Vector3::Dot(t->position() - origin, normal) / along;
    // Without a camera a negative distance is valid: a tilted rectangle lies partly on either side
    // of the starting depth.
    if (camera && distance < 0) return false;
    world = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& p,
                                                              const Camera* camera,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, p, camera, world)) return false;
    // The point lies on the rectangle's plane, so its local z is about zero and can be dropped.
    const Vector3 l = rect.transform()->InverseTransformPoint(world);
    local = Vector2(l.x, l.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& p,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, p, camera, local) &&
           rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (!camera) return Vector2(world.x, world.y);
    const Vector3 s = camera->WorldToScreenPoint(world);
    return Vector2(s.x, s.y);
}

}  // namespace engine
