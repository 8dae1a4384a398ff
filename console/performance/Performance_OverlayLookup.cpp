/*
 * Climbs from the part to the top of its transform hierarchy, then searches downwards, so parts at
 * different depths reach the same manager.
 */
#include "console/performance/Performance_OverlayLookup.h"

#include "console/performance/PerformanceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace OrvoGames::OrvoConsole::Performance {

PerformanceManager* FindOverlayManager(const engine::Component& part) {
    engine::Transform* root = part.transform()->root();
    return root->gameObject()->GetComponentInChildren<PerformanceManager>(true);
}

}  // namespace OrvoGames::OrvoConsole::Performance
