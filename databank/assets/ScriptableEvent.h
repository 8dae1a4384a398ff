#pragma once
// Event assets: a named event of the data bank, made as a content file.
//
//   ScriptableEvent<>   (ScriptableEvent<void>) — parameterless; Invoke() is
//   EventProvider<>::Invoke
//                       under the asset's name, and OnInvoked subscriptions go to the same table.
//   ScriptableEvent<T>  — the typed form (handlers taking a T), through EventProvider<T>.
//
// Content file (content/resources/events/OnPlayerWin.asset.json):
//     {"type": "OrvoGames::Internal::DataBank::ScriptableEvent"}
//
// Invoke is reflected, so a handler list in a content file can raise an event asset. Raising an
// event nobody listens to does nothing; a failing handler's exception reaches the caller of Invoke.

#include <string_view>

#include "databank/assets/BaseScriptableEvent.h"
#include "databank/core/EventProvider.h"
#include "databank/core/GenericTypeName.h"

namespace OrvoGames::Internal::DataBank {

template <class T = void>
class ScriptableEvent;

template <>
class ScriptableEvent<void> : public BaseScriptableEvent {
public:
    using Self = ScriptableEvent<void>;
    using Base = BaseScriptableEvent;
    static constexpr const char* kTypeName = "ScriptableEvent";
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    void Invoke() const;
    void AddOnInvoked(const Handler<>& handler) const;
    void RemoveOnInvoked(const Handler<>& handler) const;
    /// Room for a handler added later (see EventProvider<>::ExpectHandler).
    void ExpectOnInvoked() const;

    static void Reflect(engine::TypeBuilder<Self>& t);
};

struct ScriptableEventName {
    static constexpr std::string_view kText = "ScriptableEvent";
};

template <class T>
class ScriptableEvent : public BaseScriptableEvent {
public:
    using Self = ScriptableEvent<T>;
    using Base = BaseScriptableEvent;
    static constexpr const char* kTypeName = GenericTypeName<ScriptableEventName, T>::value;
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    void Invoke(const T& value) const { EventProvider<T>::Invoke(EventKey(), value); }
    void AddOnInvoked(const Handler<T>& handler) const {
        EventProvider<T>::RegisterEvent(EventKey(), handler);
    }
    void RemoveOnInvoked(const Handler<T>& handler) const {
        EventProvider<T>::UnregisterEvent(EventKey(), handler);
    }

    static void Reflect(engine::TypeBuilder<Self>& t) { t.Method("Invoke", &Self::Invoke); }
};

}  // namespace OrvoGames::Internal::DataBank
