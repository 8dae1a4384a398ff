#pragma once
// UIManager: the HUD's texts. One frame after its first frame it shows "LEVEL n" (the level index
// + 1) on the menu's and the in-play level texts and subscribes the coin counters to CoinsAmount,
// so they show the total at once and follow every change (coin pick-ups, wins). On destruction (a
// scene reload) it unsubscribes again, so no handler of a destroyed HUD stays in the data bank.
// FillVictoryData, bound to the win event, shows the coins the level pays: "+15", "0", or a
// negative value with its sign.
//
// Unset text fields are skipped: a HUD without a menu shows its level in play only.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"

class UIManager : public engine::Behaviour {
    ENGINE_TYPE(UIManager, engine::Behaviour)
public:
    // -- Set in the editor --
    /// Level number on the start menu.
    engine::Ref<engine::Text> levelTextMenu;
    /// Level number during play.
    engine::Ref<engine::Text> levelTextIG;
    /// Every coin-total counter of the HUD.
    std::vector<engine::Ref<engine::Text>> playerCoinsTexts;
    /// Coins paid by the level, on the victory panel.
    engine::Ref<engine::Text> coinsWonText;

    /// Bound to the win event: the coins-won text.
    void FillVictoryData();

    /// "LEVEL {level + 1}".
    static std::string LevelText(int level);
    /// "+c" for c > 0, else c in decimal.
    static std::string CoinsWonText(int coins);

    static void Reflect(engine::TypeBuilder<UIManager>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartRoutine();
    void SetLevel(int level);
    void SetPlayerCoins(int coins);

    bool subscribed_ = false;
};
