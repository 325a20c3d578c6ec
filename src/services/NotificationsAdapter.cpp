/*
 * Forwards notification calls to the plug-in wrapper once Awake has accepted the configured class
 * name. Without that, Bridge() is false and the adapter's methods send nothing on, returning false
 * or empty text where a result is due. Awake starts the plug-in first; a tenth of a second later
 * activate switches the service on and schedules the comeback reminder. From then on Update polls
 * for notifications that are due. The name of the opening notification is read from the launch
 * intent in Awake, so OpenedFromNotification has to run before that.
 */
#include "services/NotificationsAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/JavaActivity.h"
#include "platform/NotificationsServiceWrapper.h"
#include "startup/Debug.h"

#include <chrono>

using platform::NotificationsServiceWrapper;

namespace {

constexpr const char* kPluginClass = "com.marlo.notifications.NotificationsServiceWrapper";

// The lines the plug-in's users only want while developing.
void DebugLine(const std::string& line) {
#ifndef NDEBUG
    Debug::Log(line);
#else
    (void)line;
#endif
}

// Wall-clock seconds since the Unix epoch. Due times are kept on this scale because it keeps
// counting while the game is closed, which engine::Time does not.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

void NotificationsAdapter::Awake() {
    if (s_instance && s_instance.get() != this) {
        // Returning here leaves pluginFound_ false and the first adapter registered. The flag also
        // stops Update, should it still run before the object is gone.
        duplicate_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    // Detached first, so that the object kept across scene loads does not hang from a parent
    // belonging to the scene.
    transform().SetParent(nullptr);
    engine::DontDestroyOnLoad(&gameObject());
    // The desktop carries one plug-in class; another name finds nothing, and every call is then skipped.
    pluginFound_ = notificationsClassWrapperJNI == kPluginClass;
    if (!pluginFound_) engine::Log::Error("Notifcations: no plug-in class " + notificationsClassWrapperJNI);
    // Stored before the two steps that need it: init takes the pointer, and
    // applicationOpenedFromNotification reads the intent through it.
    activity = platform::JavaActivity::currentActivity();
    if (Bridge()) NotificationsServiceWrapper::init(activity);
    // The adapter may be destroyed within the 0.1 second delay; the Ref then yields null and
    // activate is skipped.
    engine::Ref<NotificationsAdapter> self(this);
    Invoke("activate", 0.1f, [self] {
        if (NotificationsAdapter* live = self.get()) live->activate();
    });
    // Has to follow the plug-in check, because the name of the intent extra is obtained through
    // Bridge().
    openedNotificationId = applicationOpenedFromNotification();
}

void NotificationsAdapter::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the adapter that is in use.
    if (s_instance.get() == this) s_instance.reset();
}

void NotificationsAdapter::Update() {
    if (duplicate_ || !Bridge()) return;
    // The desktop has no service of its own that shows them while the game is closed.
    if (engine::Time::unscaledTime() < nextDueCheck_) return;
    // Unscaled time keeps the checks going while the game is paused. nextDueCheck_ starts at 0, so
    // the first Update checks at once; a check at 12.3 puts the next one in the first frame at or
    // after 13.3.
    nextDueCheck_ = engine::Time::unscaledTime() + 1;
    NotificationsServiceWrapper::ShowDue(NowSeconds());
}

void NotificationsAdapter::activate() {
    setNotificationsServicesActive(true);
    ScheduleComeback();
}

void NotificationsAdapter::ScheduleComeback() {
    // The due time is absolute: now plus 3 * 24 * 3600 = 259200 seconds. Updating under one fixed
    // name moves the pending reminder instead of adding another at each start, and the zero repeat
    // values keep it a single showing.
    updateNotification(kComebackName, "Tarnway", "The road is clear and your car is ready. One more run?", "Tarnway",
                       false, NowSeconds() + kComebackSeconds, 0, 0, 0, "", "", {}, 0);
}

// Looks in the activity's intent for the extra named by the plug-in. A missing plug-in, a null
// activity or an absent extra all count as a normal start and give an empty string. The result is
// only returned; Awake is what stores it in openedNotificationId.
std::string NotificationsAdapter::applicationOpenedFromNotification() {
    const std::string extra = getNotificationNameArgument();
    const platform::JavaIntent* intent = activity ? &activity->getIntent() : nullptr;
    if (intent && !extra.empty() && intent->hasExtra(extra)) {
        std::string value = intent->getStringExtra(extra);
        DebugLine("Game Opened by the User from " + value + " notification!");
        return value;
    }
    DebugLine("Game Opened by the User on normal Flow.");
    return "";
}

void NotificationsAdapter::setNotificationsServicesActive(bool active) {
    // Logged before the Bridge() check and in release builds too, so this line alone does not show
    // that the plug-in was reached.
    Debug::Log(std::string("Notifcations: setNotificationsServicesActive(") + (active ? "True" : "False") + ") called");
    if (Bridge()) NotificationsServiceWrapper::setNotificationsServicesActive(active);
}

// False means either that the service is off or that no plug-in was found.
bool NotificationsAdapter::isNotificationsServiceActive() {
    return Bridge() && NotificationsServiceWrapper::isNotificationsServiceActive();
}

// timeToShow is a point in time in epoch seconds, as in ScheduleComeback, not a delay from now.
// The arguments are passed on unchanged and unchecked.
void NotificationsAdapter::addNotification(const std::string& nameID, const std::string& title,
                                           const std::string& message, const std::string& tickerText, bool exactTime,
                                           std::int64_t timeToShow, int priority, int repeats, std::int64_t repeatTime,
                                           const std::string& iconName, const std::string& soundName,
                                           const std::vector<std::int64_t>& vibrationPattern, int color) {
    DebugLine("Notifcations: addNotification() called");
    if (Bridge())
        NotificationsServiceWrapper::addNotification(nameID, title, message, tickerText, exactTime, timeToShow,
                                                     priority, repeats, repeatTime, iconName, soundName,
                                                     vibrationPattern, color);
}

void NotificationsAdapter::updateNotification(const std::string& nameID, const std::string& title,
                                              const std::string& message, const std::string& tickerText, bool exactTime,
                                              std::int64_t timeToShow, int priority, int repeats,
                                              std::int64_t repeatTime, const std::string& iconName,
                                              const std::string& soundName,
                                              const std::vector<std::int64_t>& vibrationPattern, int color) {
    DebugLine("Notifcations: updateNotification() called");
    if (Bridge())
        NotificationsServiceWrapper::updateNotification(nameID, title, message, tickerText, exactTime, timeToShow,
                                                        priority, repeats, repeatTime, iconName, soundName,
                                                        vibrationPattern, color);
    Debug::Log("Notifcations: DailyNotification sent");
}

void NotificationsAdapter::addNotificationDependency(const std::string& notificationNameID,
                                                     const std::string& dependsOnId, int minWaitTimeBetween) {
    DebugLine("Notifcations: addNotificationDependency() called");
    if (Bridge())
        NotificationsServiceWrapper::addNotificationDependency(notificationNameID, dependsOnId, minWaitTimeBetween);
}

void NotificationsAdapter::removeNotification(const std::string& nameID) {
    DebugLine("Notifcations: removeNotification() called");
    if (Bridge()) NotificationsServiceWrapper::removeNotification(nameID);
}

void NotificationsAdapter::removeNotificationDependency(const std::string& nameID, const std::string& dependendsOn) {
    if (Bridge()) NotificationsServiceWrapper::removeNotificationDependency(nameID, dependendsOn);
}

std::string NotificationsAdapter::getNotificationNameArgument() {
    return Bridge() ? NotificationsServiceWrapper::getNotificationNameArgument() : std::string();
}

void NotificationsAdapter::showNotificationsDebugInfo() {
    const std::string text = Bridge() ? NotificationsServiceWrapper::getNotificationsDebugInfo() : std::string();
    DebugLine("Notifcations: getNotificationsDebugInfo called: \n\n" + text);
}

void NotificationsAdapter::showDependenciesDebugInfo() {
    const std::string text = Bridge() ? NotificationsServiceWrapper::getDependenciesDebugInfo() : std::string();
    DebugLine("Notifcations: showDependenciesDebugInfo called: \n\n" + text);
}

// The text is returned in every build; just the log line is limited to development builds. It is
// empty when no plug-in was found.
std::string NotificationsAdapter::getScheduledNotifications() {
    std::string text = Bridge() ? NotificationsServiceWrapper::getScheduledNotifications() : std::string();
    DebugLine("Notifcations: getScheduledNotifications called: \n\n" + text);
    return text;
}

nlohmann::ordered_json NotificationsReport() {
    NotificationsAdapter* a = NotificationsAdapter::GetInstance();
    // Becomes a JSON null, which a reader can tell apart from a report with an empty schedule.
    if (!a) return nullptr;
    nlohmann::ordered_json j;
    j["service_active"] = a->isNotificationsServiceActive();
    j["opened_from"] = a->GameOpenedFromNotification();
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    // Read from the wrapper directly, not through Bridge(), so names can be listed even while
    // service_active is false. With nothing scheduled the result is an empty array.
    for (const auto& n : NotificationsServiceWrapper::scheduled()) names.push_back(n.name);
    j["scheduled"] = names;
    return j;
}

void OpenedFromNotification(const std::string& name) {
    // Uses the same extra name that applicationOpenedFromNotification looks up, asked of the
    // wrapper itself because no adapter is needed at this point.
    platform::JavaActivity::LaunchIntent().putExtra(NotificationsServiceWrapper::getNotificationNameArgument(), name);
}
