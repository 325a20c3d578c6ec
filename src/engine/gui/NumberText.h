#pragma once
#include <string>

namespace engine::gui {

// Money and counters as the game shows them: the number formats "n0" and "n1" — thousands grouped
// with ",", "." before the decimals, a leading "-" for negatives ("-1,234.5"). Rounding is half away
// from zero on the number's exact value (2.5 -> "3", -2.5 -> "-3", 0.25 -> "0.3").
// A value that rounds to zero shows as "0" (never "-0"); NaN and infinities as "NaN", "Infinity",
// "-Infinity".
class NumberText {
public:
    // `decimals` is clamped to 0..15.
    static std::string Format(double value, int decimals);
    // Same, into `out`, reusing its storage (for labels refreshed every frame).
    static void FormatInto(std::string& out, double value, int decimals);
    static std::string N0(double value) { return Format(value, 0); }
    static std::string N1(double value) { return Format(value, 1); }
};

} // namespace engine::gui
