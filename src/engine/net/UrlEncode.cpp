/*
 * Works byte by byte, so a multi-byte UTF-8 character becomes several escapes and no input is
 * refused.
 */
#include "engine/net/UrlEncode.h"

#include <cctype>

namespace engine {

std::string UrlEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // High nibble first: a space, 0x20, becomes "%20".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace engine
