#pragma once
// Floating-point text in both directions, exact and locale-free, as <charconv> gives it: the standard
// library's own where it has them (libstdc++), our portable form where it has not (libc++ 13, the web
// build). Both builds call these, so the game's text does not depend on the build.
#include <charconv>

namespace engine {

// As std::from_chars with chars_format::general.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
// As std::to_chars: the shortest text that reads back as the same value; plain picks the shorter of
// fixed and scientific (fixed on a tie).
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
// With a precision: exactly printf's "%.*f", "%.*e" or "%.*g" in the "C" locale.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);

// The portable forms, built on every platform so tests can hold them to the standard library's.
namespace portable {
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
} // namespace portable

} // namespace engine
