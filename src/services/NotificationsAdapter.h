#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class JavaActivity;
}

// The game's side of the local-notifications plug-in: one long-lived adapter that starts the plug-in
// with the app's activity, switches the notification service on shortly after launch, remembers
// whether a notification opened the game, and forwards the scheduling calls. On desktop the plug-in
// is platform::NotificationsServiceWrapper; the launch intent is the command line (--notification).
//
// The game's one reminder: "comeback", three days after the last start, shown once. Each start
// moves it on, so a player who plays is never reminded, and one who stopped is reminded only once.
class NotificationsAdapter : public engine::Component {
public:
    static NotificationsAdapter* GetInstance() { return s_instance.get(); }

    void setNotificationsServicesActive(bool active);
    bool isNotificationsServiceActive();
    void addNotification(const std::string& nameID, const std::string& title, const std::string& message,
                         const std::string& tickerText, bool exactTime, std::int64_t timeToShow, int priority,
                         int repeats, std::int64_t repeatTime, const std::string& iconName,
                         const std::string& soundName, const std::vector<std::int64_t>& vibrationPattern, int color);
    void updateNotification(const std::string& nameID, const std::string& title, const std::string& message,
                            const std::string& tickerText, bool exactTime, std::int64_t timeToShow, int priority,
                            int repeats, std::int64_t repeatTime, const std::string& iconName,
                            const std::string& soundName, const std::vector<std::int64_t>& vibrationPattern, int color);
    void addNotificationDependency(const std::string& notificationNameID, const std::string& dependsOnId,
                                   int minWaitTimeBetween);
    void removeNotification(const std::string& nameID);
    void removeNotificationDependency(const std::string& nameID, const std::string& dependendsOn);
    std::string getNotificationNameArgument();
    void showNotificationsDebugInfo();
    void showDependenciesDebugInfo();
    std::string getScheduledNotifications();

    // The name of the notification that opened the game; empty for a normal start.
    std::string GameOpenedFromNotification() const { return openedNotificationId; }
    void activate();
    std::string applicationOpenedFromNotification();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Scene data: the plug-in class's full name.
    std::string notificationsClassWrapperJNI = "com.marlo.notifications.NotificationsServiceWrapper";
    std::string openedNotificationId;

    static constexpr const char* kComebackName = "comeback";
    static constexpr std::int64_t kComebackSeconds = std::int64_t{3} * 24 * 3600;

private:
    bool Bridge() const { return pluginFound_; }
    void ScheduleComeback();

    static inline engine::Ref<NotificationsAdapter> s_instance;
    platform::JavaActivity* activity = nullptr;
    bool pluginFound_ = false;
    bool duplicate_ = false;
    double nextDueCheck_ = 0;
};

// The report's "notifications" section: the service's state, the notification that opened the game
// ("" for none) and the names scheduled. Null when no adapter exists.
nlohmann::ordered_json NotificationsReport();

// The desktop start-up: the game was opened from the notification `name` (--notification NAME).
void OpenedFromNotification(const std::string& name);
