#pragma once
// BoolScriptableData: a data asset holding a bool.

#include "databank/assets/ScriptableData.h"

namespace OrvoGames::Internal::DataBank {

class BoolScriptableData : public ScriptableData<bool> {
    ENGINE_TYPE(BoolScriptableData, ScriptableData<bool>)
};

}  // namespace OrvoGames::Internal::DataBank
