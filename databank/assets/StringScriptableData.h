#pragma once
// StringScriptableData: a data asset holding a text.

#include <string>
#include "databank/assets/ScriptableData.h"

namespace OrvoGames::Internal::DataBank {

class StringScriptableData : public ScriptableData<std::string> {
    ENGINE_TYPE(StringScriptableData, ScriptableData<std::string>)
};

}  // namespace OrvoGames::Internal::DataBank
