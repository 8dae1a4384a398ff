/*
 * Keeps the parameterless events in one map from key to handler set: registering or expecting a
 * handler creates a missing set, while unregistering and raising only look one up.
 */
#include "databank/core/EventProvider.h"

namespace OrvoGames::Internal::DataBank {

void EventProvider<void>::RegisterEvent(const DataKey& name, const HandlerType& handler) {
    if (handler.empty())
        throw std::invalid_argument("EventProvider: an empty handler for " + name.Describe());
    auto it = Table().find(name);
    // The first member of emplace's result is the iterator to the new set, so Add below serves
    // both cases.
    if (it == Table().end()) it = Table().emplace(name, HandlerSet<>()).first;
    it->second.Add(handler);
}

void EventProvider<void>::UnregisterEvent(const DataKey& name, const HandlerType& handler) {
    auto it = Table().find(name);
    if (it != Table().end()) it->second.Remove(handler);
}

void EventProvider<void>::ExpectHandler(const DataKey& name) {
    auto it = Table().find(name);
    if (it == Table().end()) it = Table().emplace(name, HandlerSet<>()).first;
    it->second.Expect();
}

void EventProvider<void>::Invoke(const DataKey& name) {
    auto it = Table().find(name);
    if (it != Table().end()) it->second.Invoke();
}

const EventProvider<void>::Map& EventProvider<void>::events() {
    return Table();
}

EventProvider<void>::Map& EventProvider<void>::Table() {
    // Leaked on purpose: the tables live for the whole process, past every static destructor.
    static Map* table = [] {
        // Track only stores this function; its Table() call must run later, because calling it
        // during this initialisation would re-enter the unfinished static.
        DataBankTables::Track([] { Table().clear(); });
        return new Map();
    }();
    return *table;
}

}  // namespace OrvoGames::Internal::DataBank
