#pragma once
// FloatScriptableDataListener: ScriptableDataListener for float data assets.

#include "databank/listeners/ScriptableDataListener.h"

namespace OrvoGames::Internal::DataBank {

class FloatScriptableDataListener : public ScriptableDataListener<float> {
    ENGINE_TYPE(FloatScriptableDataListener, ScriptableDataListener<float>)
};

}  // namespace OrvoGames::Internal::DataBank
