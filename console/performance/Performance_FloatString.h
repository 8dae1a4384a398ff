#pragma once
// Performance_FloatString: ready-made one-decimal texts ("0.0" pattern) for a range of values,
// built once, for labels such as the frame time in milliseconds.
//
// A value is looked up by its index, value x 10 truncated toward zero: table texts are therefore
// truncated to one decimal (12.37 gives "12.3"), while values outside the tables are formatted,
// rounded, into one scratch text owned by this class (123.46 gives "123.5"), which the next
// formatting call overwrites. Negative values have a table only when Init asked for one; -0.05 has
// index 0 and no negative entry, so it is formatted. Texts use the C locale (a point as separator).
//
// Tables only grow; Dispose empties them. Process-wide state, main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace OrvoGames::OrvoConsole::Performance {

class Performance_FloatString {
public:
    static constexpr float m_decimalMultiplier = 10;
    static constexpr std::string_view m_floatFormat = "0.0";

    static void Init(float minNegativeValue, float maxPositiveValue);
    /// The table's text, or the value formatted with `format`: a pattern of digits in which the
    /// count after the point is the number of decimals ("0.0" one, "0" none).
    static const std::string& ToStringNonAlloc(float value, std::string_view format);
    /// The same; the fallback uses the shortest text that reads back as the value.
    static const std::string& ToStringNonAlloc(float value);
    static void Dispose();

    /// |f x 10| truncated toward zero.
    static int ToIndex(float f);
    /// i / 10.
    static float FromIndex(int i);
    /// Truncation toward zero.
    static int ToInt(float f);
    static float ToFloat(int i);

    /// The smallest value held (0 with no negative table).
    static float MinValue() { return -float(m_negativeBuffer.size()) / m_decimalMultiplier; }
    /// The largest value held (-0.1 with no positive table).
    static float MaxValue() { return (float(m_positiveBuffer.size()) - 1) / m_decimalMultiplier; }

private:
    /// The table text for `value`, or null.
    static const std::string* Lookup(float value);

    // Entry i holds -(i + 1) / 10.
    static inline std::vector<std::string> m_negativeBuffer;
    // Entry i holds i / 10.
    static inline std::vector<std::string> m_positiveBuffer;
    static inline std::string m_formatted;
};

}  // namespace OrvoGames::OrvoConsole::Performance
