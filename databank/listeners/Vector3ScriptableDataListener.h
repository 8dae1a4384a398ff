#pragma once
// Vector3ScriptableDataListener: ScriptableDataListener for 3D vector data assets.

#include "databank/listeners/ScriptableDataListener.h"
#include "engine/math/Vector3.h"

namespace OrvoGames::Internal::DataBank {

class Vector3ScriptableDataListener : public ScriptableDataListener<engine::Vector3> {
    ENGINE_TYPE(Vector3ScriptableDataListener, ScriptableDataListener<engine::Vector3>)
};

}  // namespace OrvoGames::Internal::DataBank
