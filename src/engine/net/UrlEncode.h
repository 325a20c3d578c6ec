#pragma once
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes everything but the unreserved characters (letters, digits, "-", "_", ".", "~"), so a
// value put into a query can never add or change a parameter of the request.
std::string UrlEncode(std::string_view value);

} // namespace engine
