#pragma once
// FloatScriptableData: a data asset holding a float.

#include "databank/assets/ScriptableData.h"

namespace OrvoGames::Internal::DataBank {

class FloatScriptableData : public ScriptableData<float> {
    ENGINE_TYPE(FloatScriptableData, ScriptableData<float>)
};

}  // namespace OrvoGames::Internal::DataBank
