/*
 * Builds tables of decimal texts and looks numbers up in them, formatting only what falls outside.
 * Each table is filled aside and then moved in whole, so a text reference taken from the old table
 * must not be kept across an Init that extends it.
 */
#include "console/performance/Performance_IntString.h"

#include <fmt/format.h>

namespace OrvoGames::OrvoConsole::Performance {

void Performance_IntString::Init(int minNegativeValue, int maxPositiveValue) {
    if (minNegativeValue <= 0 && minNegativeValue < MinValue()) {
        // A minimum of -80 gives 80 entries, -1 to -80. The negation is done in 64 bits because
        // the lowest int has no positive counterpart in int.
        std::vector<std::string> table(size_t(-std::int64_t(minNegativeValue)));
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = fmt::format("{}", -std::int64_t(i) - 1);
        m_negativeBuffer = std::move(table);
    }
    if (maxPositiveValue >= 0 && maxPositiveValue > MaxValue()) {
        std::vector<std::string> table(size_t(maxPositiveValue) + 1);
        for (size_t i = 0; i < table.size(); ++i) table[i] = fmt::format("{}", i);
        m_positiveBuffer = std::move(table);
    }
}

const std::string& Performance_IntString::ToStringNonAlloc(int value) {
    if (value < 0 && -std::int64_t(value) <= std::int64_t(m_negativeBuffer.size()))
        return m_negativeBuffer[size_t(-std::int64_t(value) - 1)];
    if (value >= 0 && size_t(value) < m_positiveBuffer.size())
        return m_positiveBuffer[size_t(value)];
    m_formatted = fmt::format("{}", value);
    return m_formatted;
}

void Performance_IntString::Dispose() {
    m_negativeBuffer = {};
    m_positiveBuffer = {};
}

}  // namespace OrvoGames::OrvoConsole::Performance
