/*
 * Translates between key names and KeyCode values by scanning one table, built from the same macro
 * list as the enum so the two can't drift apart.
 */
#include "engine/input/KeyCode.h"

#include <strings.h>

namespace engine {

namespace {
struct KeyName {
    const char* name;
    KeyCode key;
};
constexpr KeyName kKeyNames[] = {
#define TARNWAY_KEYCODE_NAME(name, sdl) {#name, KeyCode::name},
    TARNWAY_KEYCODES(TARNWAY_KEYCODE_NAME)
#undef TARNWAY_KEYCODE_NAME
};

bool EqualsNoCase(std::string_view a, const char* b) {
    std::string_view bv(b);
    // Without the size check "Esc" would match "Escape"; the bounded compare suits views with no
    // terminator.
    return a.size() == bv.size() && strncasecmp(a.data(), b, a.size()) == 0;
}
} // namespace

bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    for (const KeyName& k : kKeyNames)
        if (EqualsNoCase(name, k.name)) {
            out = k.key;
            return true;
        }
    // `out` keeps its old value here.
    return false;
}

const char* KeyCodeName(KeyCode key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    return "None";
}

} // namespace engine
