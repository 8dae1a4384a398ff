#pragma once
// Canvas: the root of a UI tree and the unit the UI system lays out, batches and draws.
//
// ScreenSpaceOverlay (the default) draws over the whole frame after the 3D scene: the canvas's
// RectTransform is kept at the screen's size divided by scaleFactor, so its units are screen
// pixels / scaleFactor with the origin at the lower left (a CanvasScaler on the same object sets
// scaleFactor). WorldSpace draws the tree where its Transform puts it, seen by worldCamera (or
// the main camera), with the scene's depth; its rectangle is the designer's.
//
// Overlay canvases draw in ascending sortingOrder (equal orders in enabling order), so higher
// orders are on top and are hit first by pointer events. A canvas inside another canvas is
// drawn as part of the outer one.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas, Behaviour)
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// The camera of a world-space canvas (null: the main camera).
    Ref<Camera> worldCamera;

    float scaleFactor() const { return scaleFactor_; }
    /// Units per screen pixel for overlay canvases; values below 0.01 are raised to it.
    void SetScaleFactor(float s);

    /// The camera pointer events and drawing use for this canvas: null for overlays.
    Camera* eventCamera() const;
    /// True for a canvas with no canvas above it.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    /// The CanvasScaler on the same object, or null (looked up again only when the object's
    /// components change: the UI system asks every frame).
    CanvasScaler* scaler() const;

    /// Every enabled root canvas, in enabling order.
    static const std::vector<Canvas*>& allCanvases();

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float scaleFactor_ = 1;
    int enableOrder_ = 0;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable std::uint64_t scalerVersion_ = 0;  // the components version scaler_ was found in
};

}  // namespace engine
