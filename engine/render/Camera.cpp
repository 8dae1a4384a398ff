/*
 * Maps between world space and the pixels of the camera's viewport. Results are computed on demand
 * from the public fields, the transform and the current screen size, so nothing needs refreshing
 * after a change. The viewport gives the aspect ratio, which shapes the projection, and the point
 * conversions use the combined matrix or its inverse. Enabling a camera puts it in the shared list
 * that the static look-ups read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera::~Camera() {
    // The list holds raw pointers, so a destroyed camera must not remain in it.
    RenderRegistry::Remove(RenderRegistry::cameras(), this);
}

Camera* Camera::main() {
    for (Camera* c : RenderRegistry::cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return RenderRegistry::cameras();
}

Rect Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    // Edges are clamped, not the width, so an overhanging rect is cut at the border: x = 0.5 with
    // width 1 on an 800 pixel screen starts at 400 and is 400 wide. The one-pixel minimum below
    // keeps aspect() and the point conversions from dividing by zero.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h));
}

int Camera::pixelWidth() const {
    return int(pixelRect().width);
}
int Camera::pixelHeight() const {
    return int(pixelRect().height);
}
float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is not part of a view; the z flip turns the engine's +z forward into GL's -z.
    const Transform* t = transform();
    const Matrix4x4 pose = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, since a perspective matrix breaks down when its
    // depth range is empty or starts at the eye.
    const float nearZ = std::max(nearClipPlane, 0.001f);
    const float farZ = std::max(farClipPlane, nearZ + 0.001f);
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), nearZ, farZ);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const Rect r = pixelRect();
    // Pixels become coordinates in -1..1: in an 800 pixel viewport starting at 0, pixel 400 maps
    // to 0. Depths -1 and 1 then unproject to the near and far planes.
    const float nx = (screenPoint.x - r.x) / r.width * 2 - 1;
    const float ny = (screenPoint.y - r.y) / r.height * 2 - 1;
    const Matrix4x4 inv = viewProjectionMatrix().inverse();
    const Vector3 nearPoint = inv.MultiplyPoint(Vector3(nx, ny, -1));
    const Vector3 farPoint = inv.MultiplyPoint(Vector3(nx, ny, 1));
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Rect r = pixelRect();
    const Vector4 clip = viewProjectionMatrix() * Vector4(worldPoint, 1);
    // Points in the camera's own plane have w = 0, which cannot be divided by. Behind the camera w
    // is negative and x and y come out mirrored, so callers need the sign of the returned z.
    const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    const float distance =
        Vector3::Dot(worldPoint - transform()->position(), transform()->forward());
    return Vector3(r.x + (clip.x / w + 1) * 0.5f * r.width,
                   r.y + (clip.y / w + 1) * 0.5f * r.height, distance);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const Ray ray = ScreenPointToRay(screenPoint);
    const float along = Vector3::Dot(ray.direction, transform()->forward());
    if (std::fabs(along) < 1e-6f) return ray.origin;
    // The ray starts on the near plane; walk to the plane at distance z in front of the camera.
    const float fromCamera =
        Vector3::Dot(ray.origin - transform()->position(), transform()->forward());
    // With the near plane at 0.3, z = 10 and a unit ray along the forward axis, this walks (10 -
    // 0.3) / 1 = 9.7. A slanted ray has a smaller along and walks further.
    return ray.GetPoint((screenPoint.z - fromCamera) / along);
}

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::cameras(), this);
}
void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::cameras(), this);
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("rect", &Camera::rect);
}

}  // namespace engine
