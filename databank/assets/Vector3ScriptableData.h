#pragma once
// Vector3ScriptableData: a data asset holding a 3D vector.

#include "databank/assets/ScriptableData.h"
#include "engine/math/Vector3.h"

namespace OrvoGames::Internal::DataBank {

class Vector3ScriptableData : public ScriptableData<engine::Vector3> {
    ENGINE_TYPE(Vector3ScriptableData, ScriptableData<engine::Vector3>)
};

}  // namespace OrvoGames::Internal::DataBank
