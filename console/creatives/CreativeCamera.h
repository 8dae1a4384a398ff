#pragma once
// CreativeCamera: a second camera for recording footage, flown from the live debug panel. While
// active it draws over the game's camera (a depth above it), so it replaces the game's view. Its
// rates are per frame and not scaled by the frame time, so it keeps moving while game time is
// frozen; the panel's spring-back sliders and joystick pad make them non-zero only while held.
//
// Each frame: move right x offset.x, up x offset.y, forward x zoom; turn yaw degrees about the
// current up, then roll about the current forward, then pitch about the current right; with
// FollowMainCamera, move by the game camera's displacement since the end of the last frame.
//
// GreenBackground switches the solid-colour clear (for chroma keying) on and off, remembering the
// clear mode and colour it replaced; GreenBackgroundColor sets that colour while it is on. Reset
// goes back to the game camera's position, rotation and field of view, following it, without the
// solid background. PreviousCamera finds the new main camera after a scene load.

#include "console/core/JoystickData.h"
#include "console/core/ZoomSliderData.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Camera.h"

namespace OrvoGames::OrvoConsole::Creatives {

class CreativeCamera : public engine::Behaviour {
    ENGINE_TYPE(CreativeCamera, engine::Behaviour)
public:
    engine::Ref<engine::Camera> previousCamera;
    engine::Ref<engine::Camera> cameraComponent;
    engine::Vector3 previousMainCameraPosition;
    Core::JoystickData offset;
    Core::ZoomSliderData zoom;
    Core::ZoomSliderData yaw;
    Core::ZoomSliderData roll;
    Core::ZoomSliderData pitch;
    bool FollowMainCamera = false;
    engine::CameraClearFlags previousClearFlags = engine::CameraClearFlags::Skybox;
    engine::Color previousColor;

    bool IsActive() const;
    void SetIsActive(bool active) { SetActive(active); }
    bool GreenBackground() const;
    void SetGreenBackground(bool on);
    engine::Color GreenBackgroundColor() const;
    void SetGreenBackgroundColor(const engine::Color& color);
    engine::Vector3 AbsolutePosition() const;
    void SetAbsolutePosition(const engine::Vector3& position);
    float FieldOfView() const;
    void SetFieldOfView(float degrees);

    void SetActive(bool active);
    void Reset();

    static void Reflect(engine::TypeBuilder<CreativeCamera>& t);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Camera* PreviousCamera();
};

}  // namespace OrvoGames::OrvoConsole::Creatives
