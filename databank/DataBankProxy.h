#pragma once
// DataBankProxy: loads every data asset under the resource path "data" when it is created, so that
// every value of the bank exists from the first scene on, and keeps them referenced for its life.
// One is placed in the first scene; it is a Singleton of itself.
//
// Set-up (Awake): load every ScriptableData below content/resources/data (each one enables — writes
// its designer value — when it is loaded for the first time), then map each by name, in load order.
// Two data assets with the same name (in different subfolders) would share one key of the bank; the
// second one fails the set-up with std::invalid_argument naming both files (logged by the engine).
// The assets mapped before it stay, and every asset has been loaded and enabled regardless.

#include <map>
#include <string>

#include "databank/assets/ScriptableData.h"
#include "databank/utilities/Singleton.h"
#include "engine/reflect/Ref.h"

namespace OrvoGames::Internal::DataBank {

class DataBankProxy : public Utilities::Singleton<DataBankProxy> {
    ENGINE_TYPE(DataBankProxy, Utilities::Singleton<DataBankProxy>)
public:
    /// The resource folder whose data assets are loaded.
    static constexpr const char* kDataFolder = "data";

    /// Asset name to data asset. Nothing in the game reads it; it is here for tools and tests.
    const std::map<std::string, engine::Ref<ScriptableData<>>>& dataBankLinks() const {
        return _dataBankLinks;
    }

protected:
    void Awake() override;

private:
    std::map<std::string, engine::Ref<ScriptableData<>>> _dataBankLinks;
};

}  // namespace OrvoGames::Internal::DataBank
