#include "databank/core/DataBankTables.h"

#include <vector>

namespace OrvoGames::Internal::DataBank {

namespace {

std::vector<void (*)()>& Clearers() {
    // Leaked on purpose, like the tables themselves: they must outlive every static destructor that
    // might still touch the bank.
    static auto* clearers = new std::vector<void (*)()>();
    return *clearers;
}

}  // namespace

void DataBankTables::Track(void (*clear)()) {
    Clearers().push_back(clear);
}

void DataBankTables::ClearAllForTests() {
    for (void (*clear)() : Clearers()) clear();
}

}  // namespace OrvoGames::Internal::DataBank
