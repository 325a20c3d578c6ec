#include "engine/gui/NumberText.h"

#include "engine/core/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::gui {

std::string NumberText::Format(double value, int decimals) {
    std::string out;
    FormatInto(out, value, decimals);
    return out;
}

void NumberText::FormatInto(std::string& out, double value, int decimals) {
    out.clear();
    if (std::isnan(value)) {
        out = "NaN";
        return;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    decimals = std::clamp(decimals, 0, 15);
    const bool negative = std::signbit(value);

    // The exact decimal expansion, far enough past the kept digits that the conversion's own rounding
    // at the end cannot reach the digit that decides ours. (A double near a rounding tie differs from
    // it within ~20 digits, so 30 spare digits are plenty.) Max double has 309 integer digits.
    // to_chars gives printf's digits exactly, several times faster: the HUD formats four numbers a frame.
    constexpr int spare = 30;
    char digits[400];
    const auto [end, error] =
        ToChars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, decimals + spare);
    const int n = error == std::errc() ? static_cast<int>(end - digits) : 0;
    if (n <= 0) {
        out = "0";
        return;
    }
    char* point = std::find(digits, digits + n, '.');
    int intLen = static_cast<int>(point - digits);
    // Keep the integer digits and `decimals` fraction digits in one run, then round on the next one.
    char kept[400];
    int k = 0;
    for (int i = 0; i < intLen; ++i) kept[k++] = digits[i];
    for (int i = 0; i < decimals; ++i) kept[k++] = point[1 + i];
    const bool roundUp = point[1 + decimals] >= '5';
    int carry = roundUp ? 1 : 0;
    for (int i = k - 1; i >= 0 && carry; --i) {
        if (kept[i] == '9') {
            kept[i] = '0';
        } else {
            ++kept[i];
            carry = 0;
        }
    }
    int start = 0;
    char full[401];
    if (carry) {
        full[0] = '1';
        std::copy(kept, kept + k, full + 1);
        ++k;
        ++intLen;
    } else {
        std::copy(kept, kept + k, full);
    }
    // Drop leading zeros of the integer part, keeping one.
    while (start < intLen - 1 && full[start] == '0') ++start;

    bool allZero = std::all_of(full + start, full + k, [](char c) { return c == '0'; });
    if (negative && !allZero) out.push_back('-');
    const int groupLen = intLen - start;
    for (int i = 0; i < groupLen; ++i) {
        if (i > 0 && (groupLen - i) % 3 == 0) out.push_back(',');
        out.push_back(full[start + i]);
    }
    if (decimals > 0) {
        out.push_back('.');
        out.append(full + intLen, full + k);
    }
}

} // namespace engine::gui
