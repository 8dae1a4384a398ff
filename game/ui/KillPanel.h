#pragma once
// KillPanel: the HUD's row of victim icons. Icon i stands for the victim with ID i: Victim::Init
// tints it in the victim's body colour, Victim::Kill shows its red cross. Reached through
// KillPanel::Instance() (find or create).
//
// An id beyond the configured icons or crosses is logged once per id and changes nothing.

#include <vector>

#include "databank/utilities/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Image.h"

class KillPanel : public OrvoGames::Internal::Utilities::Singleton<KillPanel> {
    ENGINE_TYPE(KillPanel, OrvoGames::Internal::Utilities::Singleton<KillPanel>)
public:
    /// Icon i: the victim with ID i (editor).
    std::vector<engine::Ref<engine::Image>> killIcons;
    /// Cross i, hidden at start: the victim with ID i is dead (editor).
    std::vector<engine::Ref<engine::GameObject>> redCrosses;

    void SetColor(int id, const engine::Color& color);
    void Kill(int id);

    static void Reflect(engine::TypeBuilder<KillPanel>& t);

private:
    /// True when both lists reach `id`; logs once otherwise.
    bool Covers(int id, const char* operation);

    std::vector<int> reportedIds_;
};
