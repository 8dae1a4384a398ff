/*
 * Serves number texts from two tables, one for negative values and one for zero and above, and
 * formats only what they do not hold. Init fills them and Lookup finds entries, both through
 * ToIndex, so the two must agree on its truncation.
 */
#include "console/performance/Performance_FloatString.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace OrvoGames::OrvoConsole::Performance {

namespace {

std::string OneDecimal(float v) {
    return fmt::format("{:.1f}", v);
}

int DecimalsOf(std::string_view format) {
    // Counts the characters after the point: "0.00" gives 2, and a pattern without a point gives
    // 0.
    const size_t point = format.find('.');
    return point == std::string_view::npos ? 0 : int(format.size() - point - 1);
}

}  // namespace

int Performance_FloatString::ToIndex(float f) {
    // 12.37 becomes 123. NaN fails the comparison below and so also ends at the saturated index.
    const float scaled = std::trunc(f * m_decimalMultiplier);
    // Far outside any table: saturate rather than overflow the conversion.
    if (!(std::fabs(scaled) < 2.0e9f)) return 2000000000;
    // The sign is dropped: 1.25 and -1.25 both give 12, and Lookup picks the table by the sign of
    // the value.
    return std::abs(int(scaled));
}

float Performance_FloatString::FromIndex(int i) {
    return float(i) / m_decimalMultiplier;
}

int Performance_FloatString::ToInt(float f) {
    return int(f);
}

float Performance_FloatString::ToFloat(int i) {
    return float(i);
}

void Performance_FloatString::Init(float minNegativeValue, float maxPositiveValue) {
    const int n = ToIndex(minNegativeValue);
    const int p = ToIndex(maxPositiveValue);
    // A table is rebuilt only for a wider range, so a later, narrower request keeps the existing
    // texts. Rebuilding invalidates references handed out from the old table.
    if (minNegativeValue < MinValue()) {
        std::vector<std::string> table(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) table[size_t(i)] = OneDecimal(FromIndex(-(i + 1)));
        m_negativeBuffer = std::move(table);
    }
    if (maxPositiveValue > MaxValue()) {
        // The extra entry is for zero: a maximum of 2 gives 21 texts, "0.0" to "2.0". The negative
        // table has no zero and starts at -0.1.
        std::vector<std::string> table(size_t(p) + 1);
        for (int i = 0; i <= p; ++i) table[size_t(i)] = OneDecimal(FromIndex(i));
        m_positiveBuffer = std::move(table);
    }
}

const std::string* Performance_FloatString::Lookup(float value) {
    const int k = ToIndex(value);
    if (value < 0) {
        if (k >= 1 && size_t(k) <= m_negativeBuffer.size()) return &m_negativeBuffer[size_t(k - 1)];
    } else if (value >= 0 && size_t(k) < m_positiveBuffer.size()) {
        return &m_positiveBuffer[size_t(k)];
    }
    // NaN fails both sign tests and gets here too, so the caller formats it.
    return nullptr;
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value, std::string_view format) {
    if (const std::string* text = Lookup(value)) return *text;
    m_formatted = fmt::format("{:.{}f}", value, DecimalsOf(format));
    return m_formatted;
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value) {
    if (const std::string* text = Lookup(value)) return *text;
    m_formatted = fmt::format("{}", value);
    return m_formatted;
}

void Performance_FloatString::Dispose() {
    // Empty tables put MinValue and MaxValue back to their starting values, so a later Init builds
    // again. Table texts returned earlier become invalid.
    m_negativeBuffer = {};
    m_positiveBuffer = {};
}

}  // namespace OrvoGames::OrvoConsole::Performance
