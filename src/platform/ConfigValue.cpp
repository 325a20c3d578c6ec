/*
 * Turns a configuration text into an integer, a floating-point number or a boolean at the moment
 * it is asked for, keeping no parsed result. The readers first trim the text; the numeric ones
 * then demand that the whole remainder parses. Text that cannot be read goes through one shared
 * warning and yields zero or false.
 */
#include "platform/ConfigValue.h"
#include "engine/core/FloatChars.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace platform {
namespace {

// The result is a view into the caller's characters, so it must not outlive them. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

void Unreadable(const std::string& text, const char* type) {
    engine::Log::Warning("RemoteConfig: value \"" + text + "\" does not read as " + type);
}

} // namespace

const char* ValueSourceName(ValueSource source) {
    switch (source) {
    case ValueSource::StaticValue: return "StaticValue";
    case ValueSource::DefaultValue: return "DefaultValue";
    case ValueSource::RemoteValue: return "RemoteValue";
    }
    return "StaticValue";
}

std::int64_t ConfigValue::LongValue() const {
    std::string_view s = Trimmed(text_);
    if (s.empty()) return 0; // nothing known reads as zero
    // from_chars takes a minus but no plus, so "+42" is parsed as "42". A lone "+" becomes empty
    // here, hence the second emptiness test below.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "12abc" stops at the 'a' and a number beyond 64 bits reports a range error; both give 0 with
    // a warning.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        Unreadable(text_, "an integer");
        return 0;
    }
    return value;
}

double ConfigValue::DoubleValue() const {
    std::string_view s = Trimmed(text_);
    if (s.empty()) return 0;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = engine::FromChars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        Unreadable(text_, "a number");
        return 0;
    }
    return value;
}

bool ConfigValue::BooleanValue() const {
    const std::string s = Lower(Trimmed(text_));
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (s == t) return true;
    // The empty entry makes blank text false without a warning, matching the silent zero of the
    // numeric readers.
    for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
        if (s == f) return false;
    Unreadable(text_, "a boolean");
    return false;
}

} // namespace platform
