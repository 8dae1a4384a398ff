#pragma once
// StringScriptableDataListener: ScriptableDataListener for text data assets.

#include <string>
#include "databank/listeners/ScriptableDataListener.h"

namespace OrvoGames::Internal::DataBank {

class StringScriptableDataListener : public ScriptableDataListener<std::string> {
    ENGINE_TYPE(StringScriptableDataListener, ScriptableDataListener<std::string>)
};

}  // namespace OrvoGames::Internal::DataBank
