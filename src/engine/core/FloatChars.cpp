/*
 * Converts doubles and floats to text and back. The functions in engine forward to std::from_chars
 * and std::to_chars where the library announces them, and to namespace portable otherwise.
 * Portable reading first measures the longest prefix the grammar accepts, then has strtod convert
 * a copy of just that. Portable writing without a precision searches for the fewest digits that
 * read back exactly and lays them out in the chosen form; with a precision it leaves the digits to
 * snprintf. Output carries no terminating null, and callers must use the returned pointer and
 * error code.
 */
#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

// libstdc++ announces its floating-point <charconv> with this macro; libc++ 13 does not have it.
#if defined(__cpp_lib_to_chars)
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
// Kept apart from the double overload because the shortest digits depend on the type: 0.1f needs
// one digit as a float but many more once widened to double.
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
#else
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    // The qualifier matters: an unqualified call would pick this same function and recurse.
    return portable::FromChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return portable::ToChars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return portable::ToChars(first, last, value, format);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return portable::ToChars(first, last, value, format, precision);
}
#endif

namespace portable {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive match of `word` at p; returns its length or 0.
std::size_t Match(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - p) < n) return 0;
    for (std::size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return 0;
    return n;
}

// The shortest decimal digits of `value` (finite, not negative) that read back exactly, and the
// decimal exponent of the first one: value = 0.d1d2d3... × 10^(exponent + 1).
template <class T> void ShortestDigits(T value, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        // Parsed back in T's own precision; reading a float's text as a double would demand digits
        // the float does not need.
        const T back =
            sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == kMaxDigits) break;
    }
    // buf is "d.ddde±XX"
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) digits += *p;
    // Here p stands on the 'e', and atoi takes the sign and leading zeros: "e-05" gives -5.
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A whole number prints every digit of its exact value, as the standard library's fixed form does.
std::string Fixed(const std::string& d, int x, double magnitude) {
    const int n = static_cast<int>(d.size());
    if (x < 0) return "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + d;
    if (x + 1 >= n) {
        // Padding the short digits with zeros would be wrong for large values: 1e23 is stored as
        // 99999999999999991611392. The largest double has 309 digits, so 400 is room enough.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        return whole;
    }
    return d.substr(0, static_cast<std::size_t>(x + 1)) + "." + d.substr(static_cast<std::size_t>(x + 1));
}

// "125" with x = 1 gives "1.25e+01"; a single digit gets no point. The exponent has at least two
// digits and grows to three when needed.
std::string Scientific(const std::string& d, int x) {
    std::string s = d.substr(0, 1);
    if (d.size() > 1) s += "." + d.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return s + e;
}

enum class Form { Plain, Fixed, Scientific, General };

template <class T> std::to_chars_result Write(char* first, char* last, T value, Form form) {
    std::string text;
    // signbit rather than a comparison with zero, so that -0.0 keeps its sign and prints "-0". The
    // branches below then work on the magnitude alone.
    if (std::signbit(value)) text = "-";
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (value == 0) {
        text += form == Form::Scientific ? "0e+00" : "0";
    } else {
        std::string d;
        int x = 0;
        ShortestDigits(std::fabs(value), d, x);
        const double magnitude = std::fabs(static_cast<double>(value));
        switch (form) {
        case Form::Fixed: text += Fixed(d, x, magnitude); break;
        case Form::Scientific: text += Scientific(d, x); break;
        // The style of %g at its default precision of 6, with the shortest digits.
        case Form::General: text += (x < -4 || x >= 6) ? Scientific(d, x) : Fixed(d, x, magnitude); break;
        // 10000 is five characters in both forms and stays fixed; 100000 is six against five and
        // becomes "1e+05".
        case Form::Plain: {
            std::string f = Fixed(d, x, magnitude), s = Scientific(d, x);
            text += f.size() <= s.size() ? f : s;
            break;
        }
        }
    }
    // Checked before copying, so a range that is too small is left untouched.
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

Form FormOf(std::chars_format format) {
    if (format == std::chars_format::fixed) return Form::Fixed;
    if (format == std::chars_format::scientific) return Form::Scientific;
    return Form::General;
}

} // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // The end of the longest text the general format reads: digits, a point, an exponent; or inf, nan.
    const char* end = p;
    // The longer word is tried first; otherwise "infinity" would end after its first three
    // letters.
    if (std::size_t n = Match(p, last, "infinity"); n || (n = Match(p, last, "inf"))) {
        end = p + n;
    } else if (std::size_t m = Match(p, last, "nan")) {
        end = p + m;
        if (end < last && *end == '(') {
            // The bracketed part counts only when it is closed: "nan(ab" ends right after "nan".
            const char* q = end + 1;
            while (q < last && (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') end = q + 1;
        }
    } else {
        bool digits = false;
        while (end < last && IsDigit(*end)) ++end, digits = true;
        if (end < last && *end == '.') {
            ++end;
            while (end < last && IsDigit(*end)) ++end, digits = true;
        }
        // Demands a digit on either side of the point, so "5." and ".5" pass while "." and "-"
        // fail.
        if (!digits) return {first, std::errc::invalid_argument};
        if (end < last && (*end == 'e' || *end == 'E')) {
            // Looks ahead with q, so an exponent without digits is not consumed: "1e+" reads as 1
            // and the result points at the 'e'.
            const char* q = end + 1;
            if (q < last && (*q == '+' || *q == '-')) ++q;
            if (q < last && IsDigit(*q)) {
                while (q < last && IsDigit(*q)) ++q;
                end = q;
            }
        }
    }
    if (end == p) return {first, std::errc::invalid_argument};
    // The copy starts at first to include the minus sign, and its terminator stops strtod from
    // reading beyond end, as it would with the 'x' of "0x10".
    const std::string text(first, end);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE must
    // be removed first.
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    // value keeps its old content here, yet the pointer still moves past the number.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc{}};
}

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value, Form::Plain); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format) {
    return Write(first, last, value, FormOf(format));
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format) {
    return Write(first, last, value, FormOf(format));
}

// Measures first, then prints into a string with one spare place for snprintf's terminator. Only
// the n characters are copied, so a range of exactly n is enough.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* conversion = format == std::chars_format::fixed        ? "%.*f"
                             : format == std::chars_format::scientific ? "%.*e"
                                                                       : "%.*g";
    // A negative precision means the default of six, as in printf.
    const int n = std::snprintf(nullptr, 0, conversion, precision, value);
    if (n < 0) return {last, std::errc::value_too_large};
    if (last - first < n) return {last, std::errc::value_too_large};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), conversion, precision, value);
    std::memcpy(first, text.data(), static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

} // namespace portable

} // namespace engine
