/*
 * Translates controller buttons to and from their names through one table indexed by the enum's
 * value.
 */
#include "engine/input/ControllerButton.h"

#include <strings.h>

namespace engine {

namespace {
// The order must follow the numeric values of ControllerButton, because both lookups convert
// between index and enum by a plain cast.
constexpr const char* kNames[kControllerButtonCount] = {"A",
                                                        "B",
                                                        "X",
                                                        "Y",
                                                        "Back",
                                                        "Guide",
                                                        "Start",
                                                        "LeftStick",
                                                        "RightStick",
                                                        "LeftShoulder",
                                                        "RightShoulder",
                                                        "DPadUp",
                                                        "DPadDown",
                                                        "DPadLeft",
                                                        "DPadRight"};
} // namespace

bool ControllerButtonFromName(std::string_view name, ControllerButton& out) {
    for (int i = 0; i < kControllerButtonCount; ++i) {
        std::string_view n(kNames[i]);
        // The lengths must agree first: the comparison covers only n.size() characters, so "Backs"
        // would otherwise match "Back". It also keeps the read inside `name`, which need not end
        // in a null.
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0) {
            out = static_cast<ControllerButton>(i);
            return true;
        }
    }
    // `out` keeps its previous value when nothing matched.
    return false;
}

const char* ControllerButtonName(ControllerButton button) {
    int i = static_cast<int>(button);
    // "None" is only an answer for values outside the table; ControllerButtonFromName does not
    // accept it.
    return i >= 0 && i < kControllerButtonCount ? kNames[i] : "None";
}

} // namespace engine
