/*
 * Converts between the save file's string leaves and numbers, booleans and dates. Reading is
 * tolerant: real JSON numbers and booleans are accepted beside strings, blanks around a text are
 * ignored, and a leaf that is missing or unreadable gives 0, false or no date instead of an error.
 * IsNumber and IsBool tell such a fallback from a value that was really stored.
 */
#include "market/SaveText.h"
#include "engine/core/FloatChars.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <sstream>

namespace Market {

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The whole text has to be a finite number: " +5 " gives 5, while "12abc", "inf" and an empty text
// give 0.
double ToDouble(const JsonNode* leaf) {
    if (!leaf) return 0;
    if (leaf->is_number()) {
        double v = leaf->get<double>();
        return std::isfinite(v) ? v : 0;
    }
    if (!leaf->is_string()) return 0;
    std::string_view text = Trim(leaf->get_ref<const std::string&>());
    // The from_chars syntax has no leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    double v = 0;
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0;
    return v;
}

} // namespace

// Fixed form keeps exponents out of the file: 1e20 is written as a 1 and twenty zeros.
std::string SaveText::Number(double value) {
    // Room for the longest fixed form of a double (about 310 digits before the point, 1075 after).
    char buffer[1500];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the string is built from the range up to `end`.
    return std::string(buffer, end);
}

// Written in the machine's local time and in whole seconds, the same layout ParseDate reads; the
// time zone is not stored.
std::string SaveText::Date(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

double SaveText::ToNumber(const JsonNode* leaf) { return ToDouble(leaf); }

bool SaveText::IsNumber(const JsonNode* leaf) {
    if (!leaf) return false;
    if (leaf->is_number()) return std::isfinite(leaf->get<double>());
    if (!leaf->is_string()) return false;
    std::string_view text = Trim(leaf->get_ref<const std::string&>());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
}

// Numbers are not booleans here: a leaf of 1 or "1" is refused, and ToBool reads it as false.
bool SaveText::IsBool(const JsonNode* leaf) {
    if (!leaf) return false;
    if (leaf->is_boolean()) return true;
    if (!leaf->is_string()) return false;
    std::string lower(Trim(leaf->get_ref<const std::string&>()));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true" || lower == "false";
}

int SaveText::ToInt(const JsonNode* leaf) {
    // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The range is tested
    // before the cast, which is undefined for a double that does not fit; 3000000000 gives 0, not
    // the largest int.
    double v = std::trunc(ToDouble(leaf));
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

bool SaveText::ToBool(const JsonNode* leaf) {
    if (!leaf) return false;
    if (leaf->is_boolean()) return leaf->get<bool>();
    if (!leaf->is_string()) return false;
    std::string_view text = Trim(leaf->get_ref<const std::string&>());
    // Fixes the length first, so the loop stays within both texts and a longer word such as
    // "trueish" fails.
    if (text.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != "true"[i]) return false;
    return true;
}

std::optional<std::chrono::system_clock::time_point> SaveText::ParseDate(std::string_view text) {
    std::tm local{};
    std::istringstream in{std::string(Trim(text))};
    in >> std::get_time(&local, "%m/%d/%Y %H:%M:%S");
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    // Anything left after the seconds makes the whole text invalid.
    if (!in.eof()) return std::nullopt;
    local.tm_isdst = -1; // let the C library decide for the stored local time
    std::time_t t = std::mktime(&local);
    // mktime reports failure as -1, which is also the second just before the epoch, so that one
    // moment is refused as well.
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // The clock counts nanoseconds in 64 bits: 1677 to 2262. A date beyond would overflow it.
    using Clock = std::chrono::system_clock;
    constexpr auto kLimit = std::chrono::floor<std::chrono::seconds>(Clock::duration::max()).count();
    // Compared in seconds, before from_time_t turns them into the clock's finer ticks, where the
    // overflow would happen.
    if (t > kLimit || t < -kLimit) return std::nullopt;
    return Clock::from_time_t(t);
}

// Null in gives null out, so calls can be nested along a path without checks between. The result
// points into `object`, and adding or removing members there can invalidate it.
const JsonNode* SaveText::Member(const JsonNode* object, const std::string& key) {
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

} // namespace Market
