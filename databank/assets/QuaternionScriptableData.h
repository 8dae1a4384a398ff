#pragma once
// QuaternionScriptableData: a data asset holding a rotation.

#include "databank/assets/ScriptableData.h"
#include "engine/math/Quaternion.h"

namespace OrvoGames::Internal::DataBank {

class QuaternionScriptableData : public ScriptableData<engine::Quaternion> {
    ENGINE_TYPE(QuaternionScriptableData, ScriptableData<engine::Quaternion>)
};

}  // namespace OrvoGames::Internal::DataBank
