#pragma once
// BoolScriptableDataListener: ScriptableDataListener for bool data assets; after OnChanged, each
// change also runs OnTrue or OnFalse, after the new value.

#include "databank/listeners/ScriptableDataListener.h"

namespace OrvoGames::Internal::DataBank {

class BoolScriptableDataListener : public ScriptableDataListener<bool> {
    ENGINE_TYPE(BoolScriptableDataListener, ScriptableDataListener<bool>)
public:
    engine::HandlerList OnTrue;
    engine::HandlerList OnFalse;

    static void Reflect(engine::TypeBuilder<BoolScriptableDataListener>& t) {
        t.Field("OnTrue", &BoolScriptableDataListener::OnTrue);
        t.Field("OnFalse", &BoolScriptableDataListener::OnFalse);
    }

protected:
    void OnValueChanged(const bool& value) override {
        OnChanged.InvokeWith(value);
        if (value)
            OnTrue.Invoke();
        else
            OnFalse.Invoke();
    }
};

}  // namespace OrvoGames::Internal::DataBank
