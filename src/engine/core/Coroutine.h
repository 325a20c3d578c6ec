#pragma once
// The coroutine library types under one name for every standard library the game is built with:
// libstdc++ and newer libc++ have <coroutine>; libc++ 13 (emscripten's) has them only in
// std::experimental, which clang 14 accepts for co_await all the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::co
#endif
