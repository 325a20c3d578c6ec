/*
 * Builds the key enumeration from a single list macro, in which each row pairs an engine key name
 * with the ending of an SDL scancode constant. Because the enumerators take SDL's own numbers, a
 * cast turns a scancode into a KeyCode and back without a lookup table. The list macro stays
 * defined after this header, so code that includes it can expand the same rows with another
 * two-argument macro and keep in step with the enum.
 */
#pragma once
#include <SDL2/SDL_scancode.h>

#include <string_view>

namespace engine {

// Keys by physical position (SDL scancodes), so WASD stays WASD on any layout. Names are those of
// the game's key bindings (Alpha1, LeftArrow, Return, ...). The table is laid out by hand.
// clang-format off
#define TARNWAY_KEYCODES(K_)                                                                                         \
    K_(A, A) K_(B, B) K_(C, C) K_(D, D) K_(E, E) K_(F, F) K_(G, G) K_(H, H) K_(I, I) K_(J, J) K_(K, K) K_(L, L) K_(M, M) \
    K_(N, N) K_(O, O) K_(P, P) K_(Q, Q) K_(R, R) K_(S, S) K_(T, T) K_(U, U) K_(V, V) K_(W, W) K_(X, X) K_(Y, Y) K_(Z, Z) \
    K_(Alpha1, 1) K_(Alpha2, 2) K_(Alpha3, 3) K_(Alpha4, 4) K_(Alpha5, 5) K_(Alpha6, 6) K_(Alpha7, 7) K_(Alpha8, 8)  \
    K_(Alpha9, 9) K_(Alpha0, 0)                                                                                      \
    K_(Return, RETURN) K_(Escape, ESCAPE) K_(Backspace, BACKSPACE) K_(Tab, TAB) K_(Space, SPACE) K_(Minus, MINUS)    \
    K_(Equals, EQUALS) K_(LeftBracket, LEFTBRACKET) K_(RightBracket, RIGHTBRACKET) K_(Backslash, BACKSLASH)          \
    K_(Semicolon, SEMICOLON) K_(Quote, APOSTROPHE) K_(BackQuote, GRAVE) K_(Comma, COMMA) K_(Period, PERIOD)          \
    K_(Slash, SLASH) K_(CapsLock, CAPSLOCK)                                                                          \
    K_(F1, F1) K_(F2, F2) K_(F3, F3) K_(F4, F4) K_(F5, F5) K_(F6, F6) K_(F7, F7) K_(F8, F8) K_(F9, F9) K_(F10, F10)  \
    K_(F11, F11) K_(F12, F12)                                                                                        \
    K_(Print, PRINTSCREEN) K_(ScrollLock, SCROLLLOCK) K_(Pause, PAUSE) K_(Insert, INSERT) K_(Home, HOME)             \
    K_(PageUp, PAGEUP) K_(Delete, DELETE) K_(End, END) K_(PageDown, PAGEDOWN)                                        \
    K_(RightArrow, RIGHT) K_(LeftArrow, LEFT) K_(DownArrow, DOWN) K_(UpArrow, UP)                                    \
    K_(Numlock, NUMLOCKCLEAR) K_(KeypadDivide, KP_DIVIDE) K_(KeypadMultiply, KP_MULTIPLY)                            \
    K_(KeypadMinus, KP_MINUS) K_(KeypadPlus, KP_PLUS) K_(KeypadEnter, KP_ENTER) K_(Keypad1, KP_1) K_(Keypad2, KP_2)  \
    K_(Keypad3, KP_3) K_(Keypad4, KP_4) K_(Keypad5, KP_5) K_(Keypad6, KP_6) K_(Keypad7, KP_7) K_(Keypad8, KP_8)      \
    K_(Keypad9, KP_9) K_(Keypad0, KP_0) K_(KeypadPeriod, KP_PERIOD) K_(Menu, APPLICATION)                            \
    K_(LeftControl, LCTRL) K_(LeftShift, LSHIFT) K_(LeftAlt, LALT) K_(LeftCommand, LGUI)                             \
    K_(RightControl, RCTRL) K_(RightShift, RSHIFT) K_(RightAlt, RALT) K_(RightCommand, RGUI)
// clang-format on

enum class KeyCode : int {
    // Zero in SDL, so a value-initialized KeyCode is None. It has no row in the list, so an
    // expansion of the list doesn't cover it.
    None = SDL_SCANCODE_UNKNOWN,
// Pastes the second argument onto the SDL prefix: K_(Quote, APOSTROPHE) becomes Quote =
// SDL_SCANCODE_APOSTROPHE. The trailing comma separates one row from the next.
#define TARNWAY_KEYCODE_ENUM(name, sdl) name = SDL_SCANCODE_##sdl,
    TARNWAY_KEYCODES(TARNWAY_KEYCODE_ENUM)
#undef TARNWAY_KEYCODE_ENUM
};

// An upper bound for key values, not the number of named keys: scancodes have gaps and many have
// no row above. An array of this size can be indexed by any enumerator's value.
inline constexpr int kKeyCodeCount = SDL_NUM_SCANCODES;

// "Escape" -> KeyCode::Escape, case-insensitive; false for unknown names.
[[nodiscard]] bool KeyCodeFromName(std::string_view name, KeyCode& out);
// The name of a key, "None" for keys without one.
const char* KeyCodeName(KeyCode key);

} // namespace engine
