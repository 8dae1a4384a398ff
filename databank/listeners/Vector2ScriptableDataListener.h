#pragma once
// Vector2ScriptableDataListener: ScriptableDataListener for 2D vector data assets.

#include "databank/listeners/ScriptableDataListener.h"
#include "engine/math/Vector2.h"

namespace OrvoGames::Internal::DataBank {

class Vector2ScriptableDataListener : public ScriptableDataListener<engine::Vector2> {
    ENGINE_TYPE(Vector2ScriptableDataListener, ScriptableDataListener<engine::Vector2>)
};

}  // namespace OrvoGames::Internal::DataBank
