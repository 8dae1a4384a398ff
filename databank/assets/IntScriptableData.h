#pragma once
// IntScriptableData: a data asset holding an int (coin totals, the level index, switches stored as
// 0 or 1).

#include "databank/assets/ScriptableData.h"

namespace OrvoGames::Internal::DataBank {

class IntScriptableData : public ScriptableData<int> {
    ENGINE_TYPE(IntScriptableData, ScriptableData<int>)
};

}  // namespace OrvoGames::Internal::DataBank
