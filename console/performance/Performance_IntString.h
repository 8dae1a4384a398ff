#pragma once
// Performance_IntString: ready-made decimal texts for a range of whole numbers, built once, so that
// the overlay's labels change several times a second without formatting (and allocating) in the
// game being measured.
//
// Init(min, max) extends the tables to cover min..max; tables only grow, so the widest range any
// caller asked for stays. ToStringNonAlloc(v) hands out the table's shared text for a value inside
// the range; outside it (or after Dispose) the value is formatted into one scratch text owned by
// this class, which the next formatting call overwrites. Texts use the C locale ("-80", "16386").
//
// Process-wide state, main thread only: Init replaces a table by a complete new one.

#include <string>
#include <vector>

namespace OrvoGames::OrvoConsole::Performance {

class Performance_IntString {
public:
    /// Extends the negative table down to `minNegativeValue` (when <= 0) and the positive table up
    /// to `maxPositiveValue` (when >= 0); a range already covered changes nothing.
    static void Init(int minNegativeValue, int maxPositiveValue);
    static const std::string& ToStringNonAlloc(int value);
    /// Empties both tables: every call formats until the next Init.
    static void Dispose();

    /// The smallest value held (0 with no negative table).
    static int MinValue() { return -int(m_negativeBuffer.size()); }
    /// The largest value held (-1 with no positive table).
    static int MaxValue() { return int(m_positiveBuffer.size()) - 1; }

private:
    // Entry i holds -(i + 1).
    static inline std::vector<std::string> m_negativeBuffer;
    // Entry i holds i.
    static inline std::vector<std::string> m_positiveBuffer;
    static inline std::string m_formatted;
};

}  // namespace OrvoGames::OrvoConsole::Performance
