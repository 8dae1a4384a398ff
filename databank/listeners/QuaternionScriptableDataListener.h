/*
 * Fixes the listener template to engine::Quaternion; subscribing, forwarding and unsubscribing all
 * come from the base, and only a reflected type is added.
 */
#pragma once
// QuaternionScriptableDataListener: ScriptableDataListener for rotation data assets.

#include "databank/listeners/ScriptableDataListener.h"
#include "engine/math/Quaternion.h"

namespace OrvoGames::Internal::DataBank {

class QuaternionScriptableDataListener : public ScriptableDataListener<engine::Quaternion> {
    ENGINE_TYPE(QuaternionScriptableDataListener, ScriptableDataListener<engine::Quaternion>)
};

}  // namespace OrvoGames::Internal::DataBank
