#pragma once
#include <string>

namespace platform {

// Shows a notification through the desktop's notification service (the freedesktop one, through
// libnotify), when the session has one. Without a session bus nothing is asked of it at all (no bus
// is started on the player's behalf).
class DesktopNotifier {
public:
    // Whether a notification service answers on the session bus. Asked once per run.
    static bool ServiceAvailable();
    // Shows `title` / `message`; false when there is no service or it refused. `actionName`: the
    // notification's name, which its default action would hand back to a new start of the game.
    [[nodiscard]] static bool Show(const std::string& title, const std::string& message, const std::string& actionName);
};

} // namespace platform
