/*
 * Builds a name index over the loaded data assets; the values themselves reach the bank through
 * each asset's OnEnable, not through this map.
 */
#include "databank/DataBankProxy.h"

#include <stdexcept>

#include "engine/core/Resources.h"

namespace OrvoGames::Internal::DataBank {

void DataBankProxy::Awake() {
    const std::vector<ScriptableData<>*> assets =
        engine::Resources::LoadAll<ScriptableData<>>(kDataFolder);
    _dataBankLinks.clear();
    for (ScriptableData<>* asset : assets) {
        // emplace leaves an existing entry untouched, so on a duplicate `it` points at the earlier
        // asset.
        auto [it, added] = _dataBankLinks.emplace(asset->name(), asset);
        if (!added) {
            const ScriptableData<>* first = it->second.get();
            throw std::invalid_argument("DataBankProxy: two data assets are named \"" +
                                        asset->name() +
                                        "\": " + (first ? first->assetPath() : std::string("?")) +
                                        " and " + asset->assetPath());
        }
    }
}

}  // namespace OrvoGames::Internal::DataBank
