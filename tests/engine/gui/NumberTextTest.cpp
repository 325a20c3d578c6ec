/*
 * Checks number formatting with comma groups and a fixed count of decimals against exact strings.
 * N0 and N1 are tried on a shared table of values, Format on other decimal counts, and FormatInto
 * on a string that already holds text. The rows centre on ties, carries and lost signs, where
 * rounding the stored binary value and rounding its decimal text can differ.
 */
#include "engine/gui/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gui = engine::gui;

namespace {

TEST(NumberTextTest, FormatsN0AndN1) {
    // Each value is formatted both ways, since a tie for one may be none for the other: 2.5 rounds
    // to 3 without decimals but is exact with one.
    struct Case {
        double value;
        const char* n0;
        const char* n1;
    } cases[] = {
        {0, "0", "0.0"},
        {7, "7", "7.0"},
        {999, "999", "999.0"},
        {1000, "1,000", "1,000.0"},
        {12345.67, "12,346", "12,345.7"},
        {1234567, "1,234,567", "1,234,567.0"},
        {-1234.5, "-1,235", "-1,234.5"},
        {2.5, "3", "2.5"}, // half away from zero, not to even
        {-2.5, "-3", "-2.5"},
        {0.5, "1", "0.5"},
        {0.25, "0", "0.3"}, // an exact tie at one decimal rounds up too
        {-0.25, "0", "-0.3"},
        {0.15, "0", "0.1"},           // 0.15 is 0.1499999... in binary
        {999.95, "1,000", "1,000.0"}, // 999.950000000000045... carries into a new group
        {999999.5, "1,000,000", "999,999.5"},
        {-0.4, "0", "-0.4"}, // nothing left to be negative
        {-0.04, "0", "0.0"},
        {400000, "400,000", "400,000.0"},
        {1e15, "1,000,000,000,000,000", "1,000,000,000,000,000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(gui::NumberText::N0(c.value), c.n0);
        EXPECT_EQ(gui::NumberText::N1(c.value), c.n1);
    }
}

TEST(NumberTextTest, OddInputs) {
    EXPECT_EQ(gui::NumberText::Format(1234.5678, 2), "1,234.57");
    EXPECT_EQ(gui::NumberText::Format(1.005, 2), "1.00") << "1.005 is 1.00499... in binary";
    EXPECT_EQ(gui::NumberText::Format(5, -3), "5") << "negative decimals mean none";
    EXPECT_EQ(gui::NumberText::N0(std::nan("")), "NaN");
    EXPECT_EQ(gui::NumberText::N0(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(gui::NumberText::N0(-std::numeric_limits<double>::infinity()), "-Infinity");
    std::string big = gui::NumberText::N0(std::numeric_limits<double>::max());
    EXPECT_EQ(big.substr(0, 8), "179,769,");
    // Separators stand between groups of three, and 309 digits make 103 groups, hence 102 commas
    // and a full first group.
    EXPECT_EQ(big.size(), 309u + 102u) << "309 digits and 102 separators";

    std::string reused = "previous text that is long";
    // The old, longer text must be replaced as a whole, neither appended to nor left showing
    // behind the new digits.
    gui::NumberText::FormatInto(reused, 42, 0);
    EXPECT_EQ(reused, "42");
}

} // namespace
