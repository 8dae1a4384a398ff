/*
 * Tints victim icons and shows their crosses by id, with Covers as the shared gate before either
 * list is indexed.
 */
#include "game/ui/KillPanel.h"

#include <algorithm>

#include "engine/platform/Log.h"

void KillPanel::Reflect(engine::TypeBuilder<KillPanel>& t) {
    t.Field("killIcons", &KillPanel::killIcons);
    t.Field("redCrosses", &KillPanel::redCrosses);
    t.Method("SetColor", &KillPanel::SetColor);
    t.Method("Kill", &KillPanel::Kill);
}

void KillPanel::SetColor(int id, const engine::Color& color) {
    if (!Covers(id, "SetColor")) return;
    if (engine::Image* icon = killIcons[size_t(id)].get()) icon->SetColor(color);
}

void KillPanel::Kill(int id) {
    if (!Covers(id, "Kill")) return;
    if (engine::GameObject* cross = redCrosses[size_t(id)].get()) cross->SetActive(true);
}

bool KillPanel::Covers(int id, const char* operation) {
    // The sign is tested before the casts, as a negative id would become a huge index. Both lists
    // must reach the id: with 5 icons and 4 crosses, id 4 is refused even for SetColor.
    if (id >= 0 && size_t(id) < killIcons.size() && size_t(id) < redCrosses.size()) return true;
    if (std::find(reportedIds_.begin(), reportedIds_.end(), id) == reportedIds_.end()) {
        reportedIds_.push_back(id);
        engine::Log::Error("KillPanel '{}': {}({}) is beyond its {} icons and {} crosses",
                           gameObject()->path(), operation, id, killIcons.size(),
                           redCrosses.size());
    }
    return false;
}
