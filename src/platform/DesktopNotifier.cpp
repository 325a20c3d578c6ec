/*
 * Sends notifications through libnotify after finding out, once per process, whether a service
 * answers. Show goes through that check first, which also initialises the library.
 */
#include "platform/DesktopNotifier.h"

#include "engine/core/Log.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {

// A session bus is there to talk to: named in the environment, or the user's bus socket exists.
bool SessionBusPresent() {
    // A variable that is set but empty counts as missing.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

bool Start() {
    if (!SessionBusPresent()) return false;
    if (!notify_is_initted() && !notify_init("Tarnway")) return false;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocolVersion = nullptr;
    // Initialising does not prove that a service is running; asking for its details does. The
    // returned strings belong to the caller, and g_free accepts null, so they are freed whether or
    // not it answered.
    const bool answered = notify_get_server_info(&name, &vendor, &version, &protocolVersion);
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(protocolVersion);
    return answered;
}

} // namespace

bool DesktopNotifier::ServiceAvailable() {
    // A failure is remembered too: a service that starts later is not noticed in this run.
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] { available = Start(); });
    return available;
}

bool DesktopNotifier::Show(const std::string& title, const std::string& message, const std::string& actionName) {
    if (!ServiceAvailable()) return false;
    NotifyNotification* n = notify_notification_new(title.c_str(), message.c_str(), "applications-games");
    if (!n) return false;
    notify_notification_set_app_name(n, "Tarnway");
    notify_notification_set_hint_string(n, "desktop-entry", "tarnway");
    notify_notification_set_hint_string(n, "x-tarnway-notification", actionName.c_str());
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    if (error) {
        engine::Log::Warning(std::string("desktop notification not shown: ") + error->message);
        g_error_free(error);
    }
    // Releases our reference on success and failure alike; the error above is freed separately.
    g_object_unref(G_OBJECT(n));
    return shown;
}

} // namespace platform
