/*
 * Reads and writes sight values straight on the scene's FieldOfView components and keeps no copy,
 * so there is nothing to synchronise when victims come and go. Reads go through FirstFieldOfView,
 * writes through ForEachFieldOfView, and Reflect exposes both pairs as static properties.
 */
#include "game/victims/VictimTunables.h"

#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/core/ObjectLifetime.h"
#include "game/victims/FieldOfView.h"

using OrvoGames::OrvoConsole::Core::Attributes::DebuggableFieldAttribute;

namespace {

// Read on every frame the console shows the row, so it walks the scene without collecting.
const FieldOfView* FirstFieldOfView() {
    return engine::FindObjectOfType<FieldOfView>();
}

template <class Write>
void ForEachFieldOfView(Write write) {
    for (FieldOfView* fov : engine::FindObjectsOfType<FieldOfView>()) write(*fov);
}

}  // namespace

float VictimTunables::ViewRadius() {
    const FieldOfView* fov = FirstFieldOfView();
    return fov ? fov->viewRadius : 0.0f;
}

void VictimTunables::SetViewRadius(float radius) {
    // If two victims have radii 5 and 8, writing 6 leaves both at 6; their separate values are not
    // kept.
    ForEachFieldOfView([radius](FieldOfView& fov) { fov.viewRadius = radius; });
}

float VictimTunables::ViewAngle() {
    const FieldOfView* fov = FirstFieldOfView();
    return fov ? fov->viewAngle : 0.0f;
}

void VictimTunables::SetViewAngle(float degrees) {
    ForEachFieldOfView([degrees](FieldOfView& fov) { fov.viewAngle = degrees; });
}

void VictimTunables::Reflect(engine::TypeBuilder<VictimTunables>& t) {
    // The mark applies to the property just added, so each property needs its own.
    t.StaticProperty("ViewRadius", &VictimTunables::ViewRadius, &VictimTunables::SetViewRadius)
        .Mark<DebuggableFieldAttribute>("Victims");
    t.StaticProperty("ViewAngle", &VictimTunables::ViewAngle, &VictimTunables::SetViewAngle)
        .Mark<DebuggableFieldAttribute>("Victims");
}
