// The portable floating-point text must read and write exactly what the standard library's does:
// the web build uses it where libc++ has no floating-point <charconv>.
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// One input with what both readers must make of it. On a row that fails, value holds the sentinel
// kNone, because a failed read must leave the caller's variable as it was.
struct Read {
    std::string text;
    double value;
    std::errc ec;
    std::size_t used; // characters consumed
};

// Cuts out the characters written, from buf up to r.ptr. buf must be the start of the buffer given
// to the same call, and r.ec is not looked at, so callers pass buffers large enough for the
// longest text.
std::string Text(std::to_chars_result r, const char* buf) { return std::string(buf, static_cast<const char*>(r.ptr)); }

TEST(FloatChars, PortableReadingAgreesWithTheStandardLibrary) {
    const double kNone = -12345; // left in place on failure
    // An exponent counts only once it has a digit, so "2e+" stops after the 2 and uses one
    // character, and "0x10" reads as 0 and stops at the x. "1e999" is well formed, so all 5
    // characters are used even though the value is out of range and the output stays untouched.
    const Read cases[] = {
        {"0", 0, std::errc{}, 1},
        {"-0.5", -0.5, std::errc{}, 4},
        {"1.", 1, std::errc{}, 2},
        {".25", 0.25, std::errc{}, 3},
        {"1e3", 1000, std::errc{}, 3},
        {"1E-2x", 0.01, std::errc{}, 4},
        {"2e", 2, std::errc{}, 1},
        {"2e+", 2, std::errc{}, 1},
        {"0x10", 0, std::errc{}, 1},
        {"12abc", 12, std::errc{}, 2},
        {"", kNone, std::errc::invalid_argument, 0},
        {"+1", kNone, std::errc::invalid_argument, 0},
        {" 1", kNone, std::errc::invalid_argument, 0},
        {".", kNone, std::errc::invalid_argument, 0},
        {"-", kNone, std::errc::invalid_argument, 0},
        {"e5", kNone, std::errc::invalid_argument, 0},
        {"1e999", kNone, std::errc::result_out_of_range, 5},
        {"0.1000000000000000055511151231257827", 0.1, std::errc{}, 36},
    };
    for (const Read& c : cases) {
        SCOPED_TRACE(c.text);
        const char* b = c.text.data();
        const char* e = b + c.text.size();
        double mine = kNone, theirs = kNone;
        auto m = engine::portable::FromChars(b, e, mine);
        auto t = std::from_chars(b, e, theirs, std::chars_format::general);
        // The standard library is held to the table first, so a wrong row shows up apart from a
        // fault in the portable reader.
        EXPECT_EQ(t.ec, c.ec);
        EXPECT_EQ(static_cast<std::size_t>(t.ptr - b), c.used);
        EXPECT_EQ(m.ec, t.ec);
        EXPECT_EQ(m.ptr, t.ptr);
        // Compared without a tolerance: the 36 characters of the last row must round to the very
        // double that the literal 0.1 gives.
        EXPECT_EQ(mine, theirs);
        EXPECT_EQ(mine, c.value);
    }
    double inf = 0, nan = 0;
    // These stay out of the table because NaN is unequal to itself and would fail EXPECT_EQ. The
    // bracketed part of "nan(1)" belongs to the number, so reading stops at the x, one short of
    // the end.
    const std::string_view infText = "-Infinity", nanText = "nan(1)x";
    EXPECT_EQ(engine::portable::FromChars(infText.begin(), infText.end(), inf).ptr, infText.end());
    EXPECT_EQ(inf, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(engine::portable::FromChars(nanText.begin(), nanText.end(), nan).ptr, nanText.end() - 1);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FloatChars, PortableWritingAgreesWithTheStandardLibrary) {
    const double doubles[] = {0.0,
                              -0.0,
                              1,
                              -1,
                              0.1,
                              0.5,
                              1.0 / 3,
                              2.5e-7,
                              1e-5,
                              1234.5,
                              100000,
                              1e15,
                              1e16,
                              1e21,
                              123456789012345680.0,
                              1152921504606846976.0,
                              1234567,
                              123456,
                              5e-324,
                              1.7976931348623157e308,
                              1e-300,
                              0.0001,
                              0.00012345,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double v : doubles) {
        SCOPED_TRACE(v);
        // The longest texts are in fixed notation: 309 digits for the largest double and 326
        // characters for 5e-324.
        char a[400], b[400];
        // Without a format the writer picks fixed or scientific itself, so this checks that choice
        // as well as the digits. The loop below forces each notation in turn.
        EXPECT_EQ(Text(engine::portable::ToChars(a, a + sizeof a, v), a), Text(std::to_chars(b, b + sizeof b, v), b));
        for (auto f : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
            SCOPED_TRACE(static_cast<int>(f));
            EXPECT_EQ(Text(engine::portable::ToChars(a, a + sizeof a, v, f), a),
                      Text(std::to_chars(b, b + sizeof b, v, f), b));
        }
    }
    // Floats need their own shortest digits: 0.1f must come out as 0.1, while the same value
    // widened to double would need 0.10000000149011612.
    const float floats[] = {0.f, 1.f, 0.1f, 1e-5f, 0.00001f, 3.4028235e38f, 100000.f, 16777216.f, 0.3f, -2.75f};
    for (float v : floats) {
        SCOPED_TRACE(v);
        char a[100], b[100];
        for (auto f : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general})
            EXPECT_EQ(Text(engine::portable::ToChars(a, a + sizeof a, v, f), a),
                      Text(std::to_chars(b, b + sizeof b, v, f), b));
    }
}

TEST(FloatChars, PortableWritingWithAPrecisionAgreesWithTheStandardLibrary) {
    // Picked for rounding: 2.5 is an exact tie at precision 0, 1.005 is stored slightly below its
    // decimal text, and 9.9999 carries into a new digit at precision 2, giving 10.00 in fixed
    // notation.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             2.5,
                             1.005,
                             123.456,
                             1e-7,
                             9.9999,
                             1e22,
                             1.7976931348623157e308,
                             -std::numeric_limits<double>::infinity()};
    for (double v : values)
        for (int precision : {0, 1, 2, 6, 17, 40})
            for (auto f : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
                SCOPED_TRACE(std::to_string(v) + " precision " + std::to_string(precision));
                // The longest text but for a sign is the largest double in fixed notation at
                // precision 40: 309 digits, a point and 40 decimals, 350 characters.
                char a[400], b[400];
                EXPECT_EQ(Text(engine::portable::ToChars(a, a + sizeof a, v, f, precision), a),
                          Text(std::to_chars(b, b + sizeof b, v, f, precision), b));
            }
}

TEST(FloatChars, PortableWritingReportsAShortBuffer) {
    char small[3];
    // "0.125" needs five characters and three are there. The error has to come with ptr at the end
    // of the buffer, as the standard specifies.
    auto r = engine::portable::ToChars(small, small + sizeof small, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, small + sizeof small);
    r = engine::portable::ToChars(small, small + sizeof small, 0.125, std::chars_format::fixed, 3);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

} // namespace
