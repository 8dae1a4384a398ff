#pragma once
// Vector2ScriptableData: a data asset holding a 2D vector.

#include "databank/assets/ScriptableData.h"
#include "engine/math/Vector2.h"

namespace OrvoGames::Internal::DataBank {

class Vector2ScriptableData : public ScriptableData<engine::Vector2> {
    ENGINE_TYPE(Vector2ScriptableData, ScriptableData<engine::Vector2>)
};

}  // namespace OrvoGames::Internal::DataBank
