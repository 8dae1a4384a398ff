#pragma once
// EventProvider: the data bank's static tables of handler sets.
//
//   EventProvider<T>  (T a value type) — handlers taking a T, keyed like DataProvider<T>: it
//   carries the
//                     value-change notifications of DataProvider<T> under the same keys.
//   EventProvider<>   (EventProvider<void>) — parameterless handlers: the plain events that event
//                     assets and the game's facade raise.
//
//     EventProvider<>::RegisterEvent("OnPlayerWin", Handler<>(this, &Cage::OnWin));
//     EventProvider<>::Invoke("OnPlayerWin");
//
// Registering an equal handler twice keeps one; unregistering a handler that is not there does
// nothing; an emptied set stays in the map. Raising a key nobody registered is allowed and silent.
// A raise calls a copy of the set (see HandlerSet): changes made by handlers apply from the next
// raise.
//
// Errors: registering an empty handler throws std::invalid_argument (it could only fail later, at
// some raise far from the mistake). Whatever a handler throws ends the raise and propagates to the
// caller of Invoke; the remaining handlers of that raise are not called.
//
// Main thread only; no locks.

#include <stdexcept>
#include <unordered_map>

#include "databank/core/DataBankTables.h"
#include "databank/core/DataKey.h"
#include "databank/core/HandlerSet.h"

namespace OrvoGames::Internal::DataBank {

template <class T = void>
class EventProvider {
public:
    using HandlerType = Handler<T>;
    using Map = std::unordered_map<DataKey, HandlerSet<T>, DataKeyHash>;

    static void RegisterEvent(const DataKey& name, const HandlerType& handler) {
        if (handler.empty())
            throw std::invalid_argument("EventProvider: an empty handler for " + name.Describe());
        auto it = Table().find(name);
        if (it == Table().end()) it = Table().emplace(name, HandlerSet<T>()).first;
        it->second.Add(handler);
    }

    static void UnregisterEvent(const DataKey& name, const HandlerType& handler) {
        auto it = Table().find(name);
        if (it != Table().end()) it->second.Remove(handler);
    }

    static void Invoke(const DataKey& name, const T& value) {
        auto it = Table().find(name);
        if (it != Table().end()) it->second.Invoke(value);
    }

    /// The table itself (for inspection and tests).
    static const Map& events() { return Table(); }

private:
    static Map& Table() {
        static Map* table = [] {
            DataBankTables::Track([] { Table().clear(); });
            return new Map();
        }();
        return *table;
    }
};

template <>
class EventProvider<void> {
public:
    using HandlerType = Handler<>;
    using Map = std::unordered_map<DataKey, HandlerSet<>, DataKeyHash>;

    static void RegisterEvent(const DataKey& name, const HandlerType& handler);
    static void UnregisterEvent(const DataKey& name, const HandlerType& handler);
    /// Room for one handler to be registered later under `name` (see HandlerSet::Expect).
    static void ExpectHandler(const DataKey& name);
    static void Invoke(const DataKey& name);

    static const Map& events();

private:
    static Map& Table();
};

}  // namespace OrvoGames::Internal::DataBank
