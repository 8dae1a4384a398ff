#pragma once
// IntScriptableDataListener: ScriptableDataListener for int data assets.

#include "databank/listeners/ScriptableDataListener.h"

namespace OrvoGames::Internal::DataBank {

class IntScriptableDataListener : public ScriptableDataListener<int> {
    ENGINE_TYPE(IntScriptableDataListener, ScriptableDataListener<int>)
};

}  // namespace OrvoGames::Internal::DataBank
