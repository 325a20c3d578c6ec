#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Where a remote-configuration value came from: nothing known (empty text), the app's defaults, or
// values fetched from the server and activated.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

const char* ValueSourceName(ValueSource source);

// One remote-configuration value: held as text and read in the type the caller wants, the way the
// remote-config SDK converts it. A text that does not read as the asked type gives 0 / false and a
// warning line.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // Whole decimal numbers only ("42", "-7"); surrounding blanks are ignored.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    // "1", "true", "t", "yes", "y", "on" are true and "0", "false", "f", "no", "n", "off", "" are
    // false, in any letter case.
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

} // namespace platform
