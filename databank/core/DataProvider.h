#pragma once
// DataProvider<T>: the data bank's static table of values of type T, by key. A write notifies the
// handlers registered for that key in EventProvider<T> — but only when it changes the value:
//
//     DataProvider<int>::SetValue("CoinsAmount", 100);   // first write: stored, handlers told 100
//     DataProvider<int>::SetValue("CoinsAmount", 100);   // equal: nothing stored, nobody told
//     int coins = DataProvider<int>::GetValue("CoinsAmount");
//
// "Equal" is ValueEquality<T> (exact value equality). The table is created empty on first use,
// lives for the whole process and is never cleared: values survive scene reloads.
//
// Errors:
//   GetValue on a key that holds no value throws std::out_of_range (the map's own missing-key
//   error), naming the key. A handler that throws during SetValue's notification ends it and
//   propagates to the writer; the value stays stored and later handlers are not told.
//
// Main thread only; no locks.

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "databank/core/DataBankTables.h"
#include "databank/core/DataKey.h"
#include "databank/core/EventProvider.h"
#include "databank/core/ValueEquality.h"
#include "engine/reflect/TypeOf.h"

namespace OrvoGames::Internal::DataBank {

template <class T>
class DataProvider {
public:
    using Map = std::unordered_map<DataKey, T, DataKeyHash>;

    /// The stored value; throws std::out_of_range when `key` holds none.
    static T GetValue(const DataKey& key) {
        auto it = Table().find(key);
        if (it == Table().end()) {
            throw std::out_of_range("DataProvider<" + ValueTypeName() +
                                    ">: no value under the key " + key.Describe());
        }
        return it->second;
    }

    /// True and the value when `key` holds one; false and T's default otherwise.
    static bool TryGetValue(const DataKey& key, T& value) {
        auto it = Table().find(key);
        if (it == Table().end()) {
            value = T{};
            return false;
        }
        value = it->second;
        return true;
    }

    /// Stores `newValue` unless `key` already holds an equal value, then notifies the key's
    /// handlers with it. A first write under a new key always notifies.
    static void SetValue(const DataKey& key, const T& newValue) {
        auto it = Table().find(key);
        if (it != Table().end()) {
            if (ValueEquality<T>::Equal(it->second, newValue)) return;
            it->second = newValue;
        } else {
            Table().emplace(key, newValue);
        }
        EventProvider<T>::Invoke(key, newValue);
    }

    /// EventProvider<T>::RegisterEvent under `key`; allowed for a key that holds no value yet.
    static void RegisterOnValueChange(const DataKey& key, const Handler<T>& handler) {
        EventProvider<T>::RegisterEvent(key, handler);
    }

    static void UnregisterOnValueChange(const DataKey& key, const Handler<T>& handler) {
        EventProvider<T>::UnregisterEvent(key, handler);
    }

    /// The table itself (for inspection and tests).
    static const Map& values() { return Table(); }

private:
    static std::string ValueTypeName() {
        const engine::TypeInfo* type = engine::TypeOfOrNull<T>();
        return type ? type->name() : std::string("object");
    }

    static Map& Table() {
        // Leaked on purpose: the tables live for the whole process, past every static destructor.
        static Map* table = [] {
            DataBankTables::Track([] { Table().clear(); });
            return new Map();
        }();
        return *table;
    }
};

}  // namespace OrvoGames::Internal::DataBank
