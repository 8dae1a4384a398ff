#pragma once
// Extensions: the game's facade over the data bank, keyed by the Datakeys and EventsKeys members'
// names.
//
//     int level = Extensions::Get<int>(Datakeys::CurrentLevel);
//     Extensions::Set<int>(Datakeys::CoinsAmount, coins + 15);
//     Extensions::Subscribe<int>(Datakeys::CoinsAmount, {this, &UIManager::SetPlayerCoins});
//     Extensions::UnSubscribe<int>(Datakeys::CoinsAmount, {this, &UIManager::SetPlayerCoins});
//     Extensions::InvokeEvent(EventsKeys::OnPlayerWin);
//
// Errors are the data bank's: Get, IncrementInt and Subscribe on a key that holds no value throw
// std::out_of_range (Subscribe registers the handler first, and it stays registered); a handler
// that throws while being told a change or an event ends that notification and the exception
// reaches the caller.
//
// Main thread only, like the bank.

#include <string>

#include "databank/core/DataKey.h"
#include "databank/core/DataProvider.h"
#include "databank/core/EventProvider.h"
#include "databank/core/Handler.h"
#include "game/flow/Datakeys.h"
#include "game/flow/EventsKeys.h"

class Extensions {
public:
    template <class T>
    using Handler = OrvoGames::Internal::DataBank::Handler<T>;
    using EventHandler = OrvoGames::Internal::DataBank::Handler<>;
    using DataKey = OrvoGames::Internal::DataBank::DataKey;

    /// The member's name ("CoinsAmount"); a value outside the enumeration gives its number in
    /// decimal.
    static const std::string& Name(Datakeys key);
    static const std::string& Name(EventsKeys key);
    /// The bank key of a member: its name as text.
    static const DataKey& Key(Datakeys key);
    static const DataKey& Key(EventsKeys key);

    /// DataProvider<T>::GetValue(name); throws std::out_of_range when the key holds no value.
    template <class T>
    static T Get(Datakeys key) {
        return OrvoGames::Internal::DataBank::DataProvider<T>::GetValue(Key(key));
    }

    /// DataProvider<T>::SetValue(name, value): stored and notified when it changes the value.
    template <class T>
    static void Set(Datakeys key, const T& value) {
        OrvoGames::Internal::DataBank::DataProvider<T>::SetValue(Key(key), value);
    }

    /// Registers `handler` for the key's changes, then calls it at once with the current value
    /// (which throws std::out_of_range, after registering, when the key holds none).
    template <class T>
    static void Subscribe(Datakeys key, const Handler<T>& handler) {
        using Provider = OrvoGames::Internal::DataBank::DataProvider<T>;
        Provider::RegisterOnValueChange(Key(key), handler);
        handler(Provider::GetValue(Key(key)));
    }

    /// Unregisters `handler`; no call.
    template <class T>
    static void UnSubscribe(Datakeys key, const Handler<T>& handler) {
        OrvoGames::Internal::DataBank::DataProvider<T>::UnregisterOnValueChange(Key(key), handler);
    }

    /// The int under the key, plus one.
    static void IncrementInt(Datakeys key);

    /// EventProvider<>::Invoke(name): nothing happens when nobody listens.
    static void InvokeEvent(EventsKeys key);
    /// EventProvider<>::RegisterEvent(name, handler); no call.
    static void Subscribe(EventsKeys key, const EventHandler& handler);
    static void UnSubscribe(EventsKeys key, const EventHandler& handler);
};
