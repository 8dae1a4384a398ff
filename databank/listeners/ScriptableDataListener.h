#pragma once
// ScriptableDataListener<T>: forwards each change of a data asset's value to a handler list made in
// a content file, with the new value as the argument (a binding to a method taking a T receives
// it). Leaves: IntScriptableDataListener and friends; the bool one also runs OnTrue or OnFalse.
//
//     {"type": "IntScriptableDataListener", "fields": {
//         "m_data": {"asset": "resources/data/CoinsAmount.asset.json"},
//         "OnChanged": [{"target": {"ref": "hud"}, "method": "ShowCoins"}]}}
//
// Subscribed to m_data's value changes while enabled (unsubscribed when disabled and when
// destroyed). Enabled without a data asset, it logs a warning naming its object and listens to
// nothing.

#include <string_view>

#include "databank/assets/ScriptableData.h"
#include "databank/core/GenericTypeName.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/HandlerList.h"

namespace OrvoGames::Internal::DataBank {

struct ScriptableDataListenerName {
    static constexpr std::string_view kText = "ScriptableDataListener";
};

template <class T>
class ScriptableDataListener : public engine::Component {
public:
    using Self = ScriptableDataListener<T>;
    using Base = engine::Component;
    static constexpr const char* kTypeName = GenericTypeName<ScriptableDataListenerName, T>::value;
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    engine::Ref<ScriptableData<T>> m_data;
    /// Run with the new value on each change.
    engine::HandlerList OnChanged;

    static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("m_data", &Self::m_data);
        t.Field("OnChanged", &Self::OnChanged);
    }

protected:
    ScriptableDataListener() = default;

    void OnEnable() override {
        if (!m_data) {
            engine::Log::Warning("{} on \"{}\" has no data asset (m_data)", GetType().name(),
                                 gameObject()->path());
            return;
        }
        Unsubscribe();
        subscribedKey_ = m_data->Key();
        DataProvider<T>::RegisterOnValueChange(subscribedKey_, Handler<T>(this, &Self::Changed));
        subscribed_ = true;
    }
    void OnDisable() override { Unsubscribe(); }
    void OnDestroy() override { Unsubscribe(); }

    /// One change: runs OnChanged with the value (the bool leaf adds OnTrue / OnFalse).
    virtual void OnValueChanged(const T& value) { OnChanged.InvokeWith(value); }

private:
    void Changed(const T& value) { OnValueChanged(value); }

    void Unsubscribe() {
        if (!subscribed_) return;
        DataProvider<T>::UnregisterOnValueChange(subscribedKey_, Handler<T>(this, &Self::Changed));
        subscribed_ = false;
    }

    // What was subscribed to, so that unsubscribing finds it even if m_data has changed since.
    DataKey subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace OrvoGames::Internal::DataBank
