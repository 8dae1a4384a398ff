#pragma once
// DataBankTables: the list of every table the data bank has made (one per value type and kind), so
// that tests can start from an empty bank. The game never empties the bank: its tables are
// process-wide, created on first use and never cleared, and they outlive scene reloads.

namespace OrvoGames::Internal::DataBank {

class DataBankTables {
public:
    /// Called by each table when it is first used, with a function that empties it.
    static void Track(void (*clear)());

    /// TEST SUPPORT ONLY: empties every value table and every handler map of the process. Call it
    /// only while no engine runs (data assets keep handlers registered while they are loaded).
    static void ClearAllForTests();
};

}  // namespace OrvoGames::Internal::DataBank
