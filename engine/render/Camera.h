#pragma once
// Camera: a perspective view of the scene. Cameras draw in ascending `depth` order; each clears its
// viewport first as `clearFlags` says. Screen points are in pixels with the origin at the lower
// left corner of the screen (Screen::width() x Screen::height()); `rect` is the camera's part of
// the screen in 0..1 units.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {

/// How a camera clears before drawing. Skybox clears to a fixed sky tone (there is no sky
/// material); SolidColor (2) to backgroundColor; Depth keeps the colours below (an overlay camera);
/// Nothing keeps both.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    ENGINE_TYPE(Camera, Component)
public:
    /// Vertical field of view in degrees (clamped to 1..179 when used).
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    /// Lower depths draw first (later cameras draw over them).
    float depth = 0;
    /// Layers drawn, one bit per layer.
    int cullingMask = -1;
    Rect rect{0, 0, 1, 1};

    /// The first enabled camera (in enabling order) whose object is tagged "MainCamera", or null.
    static Camera* main();
    /// Every enabled camera, in enabling order.
    static const std::vector<Camera*>& allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// The camera's viewport in screen pixels.
    Rect pixelRect() const;

    /// World to the camera's GL view space (looking down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// The ray from the near plane through screen point (x, y) (z is ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    /// Screen pixels (x, y) and, in z, the distance in front of the camera along its forward axis
    /// (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    /// The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    static void Reflect(TypeBuilder<Camera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    ~Camera() override;
};

}  // namespace engine
