/*
 * Flies a second camera by the panel's rates and the game camera's movement. Awake adds the Camera
 * component that the other methods work on and leaves it disabled until SetActive switches it on.
 * The game camera is cached in previousCamera and looked up again when that reference is empty.
 * LateUpdate stores its position, from which the next Update measures how far it has moved.
 */
#include "console/creatives/CreativeCamera.h"

#include <stdexcept>

#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace OrvoGames::OrvoConsole::Creatives {

using Core::Attributes::DebuggableActionAttribute;
using Core::Attributes::DebuggableFieldAttribute;
using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Turns a missing camera into an exception, so SetActive and Reset stop before they move or switch
// anything.
Camera& Require(Camera* camera) {
    if (!camera) throw std::runtime_error("CreativeCamera: the scene has no main camera");
    return *camera;
}

// Turns `t` by `degrees` about `axis`, a world direction taken as an axis of the camera's own
// frame (the orientation is multiplied on the right).
void Turn(engine::Transform& t, const Vector3& axis, float degrees) {
    if (degrees == 0) return;
    t.SetRotation(t.rotation() * Quaternion::AngleAxis(degrees, axis));
}

}  // namespace

void CreativeCamera::Awake() {
    cameraComponent = gameObject()->AddComponent<Camera>();
    // The fresh component's own clear settings are kept, so switching the green background off
    // before it was ever on restores these.
    previousClearFlags = cameraComponent->clearFlags;
    previousColor = cameraComponent->backgroundColor;
    // A scene without a main camera (a test scene, a loading screen) leaves the creative camera
    // at the origin until it is first activated or reset.
    previousCamera = Camera::main();
    if (Camera* main = previousCamera.get()) {
        cameraComponent->fieldOfView = main->fieldOfView;
        transform()->SetPositionAndRotation(main->transform()->position(),
                                            main->transform()->rotation());
        previousMainCameraPosition = main->transform()->position();
    }
    SetActive(false);
}

// Keeps the camera it has while that reference is valid, even if another becomes the main one.
// Returns null when there is none.
Camera* CreativeCamera::PreviousCamera() {
    if (!previousCamera) previousCamera = Camera::main();
    return previousCamera.get();
}

// Switches only the Camera component: Update does not test it, so rates and following still move
// the transform while the view is hidden. Switching on takes the current main camera afresh. With
// that camera at depth 2, this one is drawn at 3.
void CreativeCamera::SetActive(bool active) {
    if (active) {
        previousCamera = &Require(Camera::main());
        // Drawn after the game's camera and clearing the whole view: it takes the screen over.
        cameraComponent->depth = previousCamera->depth + 1;
    }
    cameraComponent->SetEnabled(active);
}

// Reads false before Awake has added the component. The getters below that use cameraComponent
// have no such test and need Awake first.
bool CreativeCamera::IsActive() const {
    return cameraComponent && cameraComponent->enabled();
}

bool CreativeCamera::GreenBackground() const {
    return cameraComponent->clearFlags == engine::CameraClearFlags::SolidColor;
}

void CreativeCamera::SetGreenBackground(bool on) {
    if (on) {
        previousClearFlags = cameraComponent->clearFlags;
        previousColor = cameraComponent->backgroundColor;
        cameraComponent->clearFlags = engine::CameraClearFlags::SolidColor;
        return;
    }
    cameraComponent->clearFlags = previousClearFlags;
    // The mode is restored first because this call is guarded by it: the old colour is written
    // only if the restored mode is itself a solid colour.
    SetGreenBackgroundColor(previousColor);
}

engine::Color CreativeCamera::GreenBackgroundColor() const {
    return cameraComponent->backgroundColor;
}

// Ignored while the clear mode is not a solid colour, so a colour set then is not kept for later.
void CreativeCamera::SetGreenBackgroundColor(const engine::Color& color) {
    if (GreenBackground()) cameraComponent->backgroundColor = color;
}

Vector3 CreativeCamera::AbsolutePosition() const {
    return transform()->position();
}

void CreativeCamera::SetAbsolutePosition(const Vector3& position) {
    transform()->SetPosition(position);
}

float CreativeCamera::FieldOfView() const {
    return cameraComponent->fieldOfView;
}

void CreativeCamera::SetFieldOfView(float degrees) {
    cameraComponent->fieldOfView = degrees;
}

void CreativeCamera::Reset() {
    Camera& main = Require(PreviousCamera());
    transform()->SetPositionAndRotation(main.transform()->position(), main.transform()->rotation());
    // Following starts from here: a displacement of the game camera from before the reset is
    // already in the new position.
    previousMainCameraPosition = main.transform()->position();
    FollowMainCamera = true;
    SetGreenBackground(false);
    cameraComponent->fieldOfView = main.fieldOfView;
}

void CreativeCamera::Update() {
    // At rest (the usual case, the console closed) the camera has nothing to do.
    const bool still = offset.value.x == 0 && offset.value.y == 0 && zoom.value == 0 &&
                       yaw.value == 0 && roll.value == 0 && pitch.value == 0;
    if (still && !FollowMainCamera) return;
    // The moves come before the turns, so all three use the orientation the frame began with. Each
    // turn then reads its axis afresh, so roll sees the yaw and pitch sees both. An offset.x of
    // 0.5 held for 60 frames moves the camera 30 units to its right, if it does not turn.
    engine::Transform& t = *transform();
    t.SetPosition(t.position() + t.right() * offset.value.x);
    t.SetPosition(t.position() + t.up() * offset.value.y);
    t.SetPosition(t.position() + t.forward() * zoom.value);
    Turn(t, t.up(), yaw.value);
    Turn(t, t.forward(), roll.value);
    Turn(t, t.right(), pitch.value);
    // The displacement is added in world space, whatever way this camera faces: a game camera that
    // went from (0, 0, 4) to (0, 0, 6) moves it by 2 along z.
    if (FollowMainCamera)
        if (Camera* main = PreviousCamera())
            t.SetPosition(t.position() +
                          (main->transform()->position() - previousMainCameraPosition));
}

// Runs with following off too, so switching it on later does not add all the movement made in
// between. Without a camera the stored position stays.
void CreativeCamera::LateUpdate() {
    if (Camera* main = PreviousCamera()) previousMainCameraPosition = main->transform()->position();
}

void CreativeCamera::Reflect(engine::TypeBuilder<CreativeCamera>& t) {
    t.Field("previousCamera", &CreativeCamera::previousCamera, engine::FieldFlags::Serialized);
    t.Field("cameraComponent", &CreativeCamera::cameraComponent, engine::FieldFlags::Serialized);
    t.Field("previousMainCameraPosition", &CreativeCamera::previousMainCameraPosition,
            engine::FieldFlags::Serialized);
    t.Field("offset", &CreativeCamera::offset).Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("zoom", &CreativeCamera::zoom).Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("yaw", &CreativeCamera::yaw).Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("roll", &CreativeCamera::roll).Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("pitch", &CreativeCamera::pitch).Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("FollowMainCamera", &CreativeCamera::FollowMainCamera)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Field("previousClearFlags", &CreativeCamera::previousClearFlags,
            engine::FieldFlags::Serialized);
    t.Field("previousColor", &CreativeCamera::previousColor, engine::FieldFlags::Serialized);
    // The panel's switch reaches SetActive through SetIsActive, so turning it on without a main
    // camera throws to the caller.
    t.Property("IsActive", &CreativeCamera::IsActive, &CreativeCamera::SetIsActive)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Property("GreenBackgroundColor", &CreativeCamera::GreenBackgroundColor,
               &CreativeCamera::SetGreenBackgroundColor)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Property("GreenBackground", &CreativeCamera::GreenBackground,
               &CreativeCamera::SetGreenBackground)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Property("AbsolutePosition", &CreativeCamera::AbsolutePosition,
               &CreativeCamera::SetAbsolutePosition)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Property("FieldOfView", &CreativeCamera::FieldOfView, &CreativeCamera::SetFieldOfView)
        .Mark<DebuggableFieldAttribute>("CreativeCamera");
    t.Method("Reset", &CreativeCamera::Reset).Mark<DebuggableActionAttribute>("CreativeCamera");
}

}  // namespace OrvoGames::OrvoConsole::Creatives
