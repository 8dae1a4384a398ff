/*
 * Lets a tap choose a scene object and lets the panel edit it. Update filters the taps, Pick
 * stores the object and its renderers, and the properties read and write through those two. Both
 * are static, so they are shared by all instances, while the on/off switch belongs to each
 * instance. Name and scale go through the object, colour and visibility through the renderer list.
 */
#include "console/creatives/CreativeObjectPicker.h"

#include <limits>

#include "console/LiveDebugModule.h"
#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastResult.h"

namespace OrvoGames::OrvoConsole::Creatives {

using Core::Attributes::DebuggableFieldAttribute;
using engine::Renderer;

void CreativeObjectPicker::SetObjectPicker(bool active) {
    objectPickerActive = active;
    if (!active) currentlyPicked = nullptr;
}

std::string CreativeObjectPicker::PickedObjectName() const {
    const engine::GameObject* go = currentlyPicked.get();
    return go ? go->name() : std::string();
}

// Reports the first renderer only, while the setter writes to all of them, so objects of several
// colours show one. Transparent black stands for no renderer or no material.
engine::Color CreativeObjectPicker::PickedObjectColor() const {
    if (currentlyPickedRenderersCache.empty()) return engine::Color(0, 0, 0, 0);
    Renderer* first = currentlyPickedRenderersCache.front().get();
    engine::Material* material = first ? first->material() : nullptr;
    return material ? material->color() : engine::Color(0, 0, 0, 0);
}

void CreativeObjectPicker::SetPickedObjectColor(const engine::Color& color) {
    for (const auto& r : currentlyPickedRenderersCache)
        if (Renderer* renderer = r.get())
            if (engine::Material* material = renderer->material()) material->SetColorMain(color);
}

// Zero stands for no pick; the setter then does nothing.
engine::Vector3 CreativeObjectPicker::PickedObjectScale() const {
    const engine::GameObject* go = currentlyPicked.get();
    return go ? go->transform()->localScale() : engine::Vector3::zero();
}

void CreativeObjectPicker::SetPickedObjectScale(const engine::Vector3& scale) {
    if (engine::GameObject* go = currentlyPicked.get()) go->transform()->SetLocalScale(scale);
}

// The first renderer speaks for the whole list. With the first on and the second off this reads
// true, and setting true turns both on.
bool CreativeObjectPicker::PickedObjectVisible() const {
    if (currentlyPickedRenderersCache.empty()) return false;
    const Renderer* first = currentlyPickedRenderersCache.front().get();
    return first && first->enabled();
}

void CreativeObjectPicker::SetPickedObjectVisible(bool visible) {
    for (const auto& r : currentlyPickedRenderersCache)
        if (Renderer* renderer = r.get()) renderer->SetEnabled(visible);
}

void CreativeObjectPicker::Update() {
    if (!objectPickerActive) return;
    LiveDebugModule* panel = LiveDebugModule::Instance.get();
    if (!panel || !panel->IsVisible()) return;
    // The press is tested first, so the UI raycast runs only on a frame in which the pointer went
    // down.
    if (!engine::Input::GetMouseButtonDown(0) || IsPointerOverUIObject()) return;
    Pick();
}

void CreativeObjectPicker::Pick() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    const engine::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
    float nearest = std::numeric_limits<float>::infinity();
    // The hits are not assumed to be sorted. For visible objects at 12, 5, 5 and 8 units, the
    // first is taken, then the first at 5; the second 5 fails the >= test and 8 is too far. An
    // invisible object at 3 is skipped without lowering `nearest`, so it does not block those
    // behind it. The distance is tested before visibility, which has to walk renderers and
    // cameras.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, kPickDistance)) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!go || hit.distance >= nearest || !GameObjectIsVisible(*go)) continue;
        nearest = hit.distance;
        // Object and list are replaced together so that they describe the same pick. The list has
        // at least one entry, because an object without renderers fails the visibility test.
        currentlyPicked = go;
        currentlyPickedRenderersCache = AllRenderers(*go);
    }
}

// Goes through every UI hit, so the panel counts even when it lies under another element. Hits on
// objects with other names do not stop a pick, and without an event system nothing does.
bool CreativeObjectPicker::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    std::vector<engine::RaycastResult> hits;
    events->RaycastAll(engine::Input::mousePosition(), hits);
    for (const engine::RaycastResult& hit : hits)
        if (const engine::GameObject* go = hit.gameObject.get(); go && go->name() == kPanelName)
            return true;
    return false;
}

// An object with no renderers in its active hierarchy, such as a bare trigger volume, is never
// visible and so cannot be picked.
bool CreativeObjectPicker::GameObjectIsVisible(const engine::GameObject& go) {
    for (const auto& r : AllRenderers(go))
        for (const engine::Camera* camera : engine::Camera::allCameras())
            if (r && r->IsVisibleFrom(*camera)) return true;
    return false;
}

std::vector<engine::Ref<Renderer>> CreativeObjectPicker::AllRenderers(
    const engine::GameObject& go) {
    std::vector<engine::Ref<Renderer>> out;
    for (Renderer* r : go.GetComponentsInChildren<Renderer>(false)) out.emplace_back(r);
    return out;
}

void CreativeObjectPicker::Reflect(engine::TypeBuilder<CreativeObjectPicker>& t) {
    t.Field("objectPickerActive", &CreativeObjectPicker::objectPickerActive,
            engine::FieldFlags::Serialized);
    t.Property("ObjectPicker", &CreativeObjectPicker::ObjectPicker,
               &CreativeObjectPicker::SetObjectPicker)
        .Mark<DebuggableFieldAttribute>("CreativeObjectPicker");
    // Registered without a setter, so the name can only be read.
    t.Property("PickedObjectName", &CreativeObjectPicker::PickedObjectName)
        .Mark<DebuggableFieldAttribute>("CreativeObjectPicker");
    t.Property("PickedObjectColor", &CreativeObjectPicker::PickedObjectColor,
               &CreativeObjectPicker::SetPickedObjectColor)
        .Mark<DebuggableFieldAttribute>("CreativeObjectPicker");
    t.Property("PickedObjectScale", &CreativeObjectPicker::PickedObjectScale,
               &CreativeObjectPicker::SetPickedObjectScale)
        .Mark<DebuggableFieldAttribute>("CreativeObjectPicker");
    t.Property("PickedObjectVisible", &CreativeObjectPicker::PickedObjectVisible,
               &CreativeObjectPicker::SetPickedObjectVisible)
        .Mark<DebuggableFieldAttribute>("CreativeObjectPicker");
}

}  // namespace OrvoGames::OrvoConsole::Creatives
