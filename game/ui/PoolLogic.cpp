/*
 * Holds the non-template half of the pools' shared logic: naming, reporting and taking in fresh
 * copies.
 */
#include "game/ui/PoolLogic.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace pool_logic {

std::string WithoutCloneSuffix(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    std::string out(name);
    // Each search resumes at the cut, where the remaining text has moved up:
    // "SwordHit(Clone)(Clone)" takes two passes to become "SwordHit".
    for (size_t at = out.find(kClone); at != std::string::npos; at = out.find(kClone, at))
        out.erase(at, kClone.size());
    return out;
}

void ReportEmpty(std::vector<std::string>& reported, std::string_view poolPath,
                 std::string_view name, bool known) {
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
    reported.emplace_back(name);
    if (known)
        engine::Log::Error(
            "Pool '{}': every '{}' is in use and its entry may not expand; nothing returned",
            poolPath, name);
    else
        engine::Log::Error("Pool '{}': no entry pools '{}'; nothing returned", poolPath, name);
}

engine::GameObject* Adopt(engine::GameObject* copy, Pooled& pooled) {
    // Take compares names exactly and treats inactive copies as free, so both steps are needed
    // before a copy can be found.
    copy->SetName(WithoutCloneSuffix(copy->name()));
    copy->SetActive(false);
    pooled.emplace_back(copy);
    return copy;
}

}  // namespace pool_logic
