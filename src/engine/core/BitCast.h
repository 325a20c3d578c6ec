#pragma once
// std::bit_cast where the standard library has it; libc++ 13 lacks it, and the compiler's built-in
// (in both g++ 12 and clang 14) does the same.
#include <type_traits>
#if __has_include(<bit>)
#include <bit>
#endif

namespace engine {

template <class To, class From> constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace engine
