#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class JavaActivity;

// The desktop's stand-in for the notifications plug-in of the app's Java side, behind the same
// static calls. It keeps the scheduled notifications (name, title, message, time, repeats,
// dependencies) in "notifications.json" in the progress folder, written atomically, and shows a due
// one through the desktop's notification service (DesktopNotifier), or writes it to the log when the
// session has none. Times are seconds: `timeToShow` since the epoch (UTC), `repeatTime` and
// `minWaitTimeBetween` as spans. `repeats`: how many more times after the first (-1: for ever).
// Main thread only.
class NotificationsServiceWrapper {
public:
    static void init(JavaActivity* activity);
    static void setNotificationsServicesActive(bool active);
    static bool isNotificationsServiceActive();
    static void addNotification(const std::string& nameID, const std::string& title, const std::string& message,
                                const std::string& tickerText, bool exactTime, std::int64_t timeToShow, int priority,
                                int repeats, std::int64_t repeatTime, const std::string& iconName,
                                const std::string& soundName, const std::vector<std::int64_t>& vibrationPattern,
                                int color);
    // As addNotification; an existing notification of that name is replaced.
    static void updateNotification(const std::string& nameID, const std::string& title, const std::string& message,
                                   const std::string& tickerText, bool exactTime, std::int64_t timeToShow, int priority,
                                   int repeats, std::int64_t repeatTime, const std::string& iconName,
                                   const std::string& soundName, const std::vector<std::int64_t>& vibrationPattern,
                                   int color);
    // `notificationNameID` is not shown until `minWaitTimeBetween` seconds after `dependsOnId` was.
    static void addNotificationDependency(const std::string& notificationNameID, const std::string& dependsOnId,
                                          int minWaitTimeBetween);
    static void removeNotification(const std::string& nameID);
    static void removeNotificationDependency(const std::string& nameID, const std::string& dependendsOn);
    // The name of the launch intent's extra that carries the notification's name.
    static std::string getNotificationNameArgument();
    static std::string getNotificationsDebugInfo();
    static std::string getDependenciesDebugInfo();
    // One line per scheduled notification: "name at <UTC time> (repeats N every S s)".
    static std::string getScheduledNotifications();

    // The desktop's own part: shows what is due at `nowSeconds` (while the service is active), moves
    // repeating ones to their next time and drops the rest. Returns how many were shown.
    static int ShowDue(std::int64_t nowSeconds);

    struct Scheduled {
        std::string name, title, message;
        std::int64_t timeToShow = 0;
        int repeats = 0;
        std::int64_t repeatTime = 0;
        std::int64_t lastShown = 0; // 0: never
    };
    static std::vector<Scheduled> scheduled();

    // Test hooks: where the schedule lives (empty: the progress folder's file) and how a due
    // notification is shown (empty: DesktopNotifier, else the log). Setting the file reads it anew.
    static void SetStoreFile(std::filesystem::path file);
    static inline std::function<bool(const std::string& title, const std::string& message, const std::string& name)>
        show;
};

} // namespace platform
