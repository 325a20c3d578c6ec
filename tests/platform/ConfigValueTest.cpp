/*
 * Checks how a config value's text reads as a string, an integer, a double or a boolean. Text that
 * does not fit the asked type gives zero or false and logs a warning, while empty text gives the
 * same without one.
 */
#include "platform/ConfigValue.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using platform::ConfigValue;
using platform::ValueSource;

namespace {

TEST(ConfigValueTest, ReadsTextInTheAskedType) {
    struct Case {
        const char* text;
        std::int64_t asLong;
        double asDouble;
        bool asBool;
        int warnings; // of the three reads
    };
    // "42" reads as both numbers but not as a boolean, hence one warning; "2.5" fits only the
    // double, hence two. 9223372036854775808 is one more than a signed 64-bit integer can hold, so
    // the integer read falls back to 0.
    const Case cases[] = {
        {"42", 42, 42, false, 1},
        {" -7 ", -7, -7, false, 1},
        {"+5", 5, 5, false, 1},
        {"1", 1, 1, true, 0},
        {"0", 0, 0, false, 0},
        {"2.5", 0, 2.5, false, 2},
        {"1e3", 0, 1000, false, 2},
        {"true", 0, 0, true, 2},
        {"TRUE", 0, 0, true, 2},
        {"Yes", 0, 0, true, 2},
        {"on", 0, 0, true, 2},
        {"t", 0, 0, true, 2},
        {"off", 0, 0, false, 2},
        {"No", 0, 0, false, 2},
        {"", 0, 0, false, 0},
        {"maybe", 0, 0, false, 3},
        {"9223372036854775808", 0, 9223372036854775808.0, false, 2},
        {R"({"order":["admob"]})", 0, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so the count starts at zero.
        LogCapture log;
        ConfigValue v(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(v.StringValue(), c.text);
        EXPECT_EQ(v.LongValue(), c.asLong);
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble);
        EXPECT_EQ(v.BooleanValue(), c.asBool);
        EXPECT_EQ(log.Count("does not read as"), c.warnings);
    }
}

TEST(ConfigValueTest, AnUnknownKeyIsAnEmptyStaticValue) {
    ConfigValue v;
    EXPECT_EQ(v.Source(), ValueSource::StaticValue);
    EXPECT_EQ(v.StringValue(), "");
    EXPECT_EQ(v.LongValue(), 0);
    EXPECT_FALSE(v.BooleanValue());
    EXPECT_STREQ(platform::ValueSourceName(ValueSource::DefaultValue), "DefaultValue");
}

} // namespace
