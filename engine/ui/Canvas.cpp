/*
 * Keeps a process-wide list of enabled canvases and works out each one's camera, scaler and place
 * in the hierarchy. OnEnable appends the canvas and, when an engine exists, makes sure it has a
 * UiSystem; OnDisable and the destructor both take the canvas out, so no pointer to a destroyed
 * one stays listed. The list and the enabling counter are shared by all canvases and have no lock.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
int nextEnableOrder = 0;
}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Registry();
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    // The counter only goes up, so a canvas disabled and enabled again comes after those enabled
    // before it.
    enableOrder_ = nextEnableOrder++;
    Registry().push_back(this);
    if (Engine* e = Engine::TryCurrent()) e->GetOrAddSystem<UiSystem>();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

CanvasScaler* Canvas::scaler() const {
    const GameObject* go = gameObject();
    // A null result is remembered as well, so an object without a scaler isn't searched again
    // until its components change.
    if (go->componentsVersion() != scalerVersion_) {
        scaler_ = go->GetComponent<CanvasScaler>();
        scalerVersion_ = go->componentsVersion();
    }
    return scaler_;
}

void Canvas::SetScaleFactor(float s) {
    // A factor of 0 becomes 0.01, which keeps a division by it finite.
    scaleFactor_ = std::max(0.01f, s);
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return worldCamera ? worldCamera.get() : Camera::main();
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    // The search starts at the parent because one from this object would find this canvas itself.
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.PrivateField("scaleFactor", &Canvas::scaleFactor_);
}

}  // namespace engine
