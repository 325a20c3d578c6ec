// The desktop's notifications plug-in: a schedule in a real file that survives a restart, due
// notifications shown once (or moved on when they repeat), dependencies that hold one back.
#include "platform/NotificationsServiceWrapper.h"

#include "engine/io/IoTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::NotificationsServiceWrapper;
using W = NotificationsServiceWrapper;

// The service keeps its state in static members, so each test attaches it to a new file and
// detaches it afterwards. The order of the members matters: "file" is built from "dir", and both
// exist before the constructor body hands the path over.
class NotificationsServiceWrapperTest : public ::testing::Test {
protected:
    NotificationsServiceWrapperTest() {
        W::SetStoreFile(file);
        W::show = [this](const std::string& title, const std::string& message, const std::string& name) {
            shown.push_back(name);
            return true;
        };
    }
    ~NotificationsServiceWrapperTest() override {
        // The hook captures this fixture, so it must be cleared before the fixture goes; a later
        // call would reach a destroyed "shown".
        W::show = nullptr;
        W::SetStoreFile({});
    }
    void Add(const std::string& name, std::int64_t at, int repeats = 0, std::int64_t every = 0) {
        W::addNotification(name, "Title " + name, "Message", "", false, at, 0, repeats, every, "", "", {}, 0);
    }
    // A restart: the schedule is read again from the file.
    void Restart() { W::SetStoreFile(file); }

    iotest::TempDir dir;
    std::filesystem::path file = dir / "notifications.json";
    std::vector<std::string> shown;
};

TEST_F(NotificationsServiceWrapperTest, TheScheduleSurvivesARestart) {
    W::setNotificationsServicesActive(true);
    Add("comeback", 5000);
    // The same name is used again, so the entry keeps its place and takes the new time and text:
    // 5000 becomes 7000.
    W::updateNotification("comeback", "Tarnway", "Later", "", false, 7000, 0, 0, 0, "", "", {}, 0);
    Add("weekly", 6000, -1, 604800);
    W::addNotificationDependency("weekly", "comeback", 3600);
    Restart();
    EXPECT_TRUE(W::isNotificationsServiceActive());
    const auto list = W::scheduled();
    ASSERT_EQ(list.size(), 2u) << "an update replaces, it does not add";
    EXPECT_EQ(list[0].name, "comeback");
    EXPECT_EQ(list[0].timeToShow, 7000);
    EXPECT_EQ(list[0].message, "Later");
    EXPECT_EQ(list[1].repeats, -1);
    EXPECT_EQ(W::getDependenciesDebugInfo(), "weekly waits 3600 s after comeback");
    // Times are seconds since 1970 printed in UTC: 7000 s is 1 h 56 min 40 s, 6000 s is 1 h 40
    // min. The list keeps the order of adding, as "comeback" comes first though it is due later.
    EXPECT_EQ(W::getScheduledNotifications(),
              "comeback at 1970-01-01 01:56:40 UTC\nweekly at 1970-01-01 01:40:00 UTC (repeats -1 every 604800 s)");
    W::removeNotification("comeback");
    W::removeNotificationDependency("weekly", "comeback");
    Restart();
    ASSERT_EQ(W::scheduled().size(), 1u);
    EXPECT_EQ(W::getDependenciesDebugInfo(), "no dependencies");
}

TEST_F(NotificationsServiceWrapperTest, DueNotificationsShowOnceAndRepeatingOnesMoveOn) {
    W::setNotificationsServicesActive(true);
    Add("once", 100);
    Add("later", 1000);
    Add("daily", 50, 2, 86400);
    // At 99 only "daily" (50) is due. Showing it uses one of its two repeats and moves it to 50 +
    // 86400 = 86450, so it is not due again at 100 or 500.
    EXPECT_EQ(W::ShowDue(99), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"daily"}));
    EXPECT_EQ(W::ShowDue(100), 1) << "due at its time";
    EXPECT_EQ(W::ShowDue(500), 0) << "a one-shot is gone once shown";
    Restart();
    const auto list = W::scheduled();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "daily");
    EXPECT_EQ(list[1].timeToShow, 50 + 86400);
    EXPECT_EQ(list[1].repeats, 1);
    // Away for a month: one reminder, not thirty, and the next is in the future.
    EXPECT_EQ(W::ShowDue(30 * 86400), 2);
    // At 2592000 both "later" and "daily" were due. The one-shot is gone, which leaves "daily" at
    // index 0, moved past the current time in one go and not by a single day.
    EXPECT_GT(W::scheduled()[0].timeToShow, 30 * 86400);
}

TEST_F(NotificationsServiceWrapperTest, NothingShowsWhileTheServiceIsOffOrADependencyHoldsItBack) {
    Add("a", 10);
    EXPECT_EQ(W::ShowDue(100), 0) << "the service starts switched off";
    W::setNotificationsServicesActive(true);
    Add("b", 10);
    // "a" is shown at 100, so "b" is held until 100 + 60: 159 is too early, 160 is enough. The
    // restart in between requires the time "a" was shown to be in the file, since "a" itself has
    // left the schedule.
    W::addNotificationDependency("b", "a", 60);
    EXPECT_EQ(W::ShowDue(100), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"a"}));
    EXPECT_EQ(W::ShowDue(159), 0) << "a minute after \"a\", shown or not kept";
    Restart();
    EXPECT_EQ(W::ShowDue(160), 1);
}

TEST_F(NotificationsServiceWrapperTest, AnUnreadableScheduleIsKeptAsideAndStartsEmpty) {
    std::ofstream(file) << "{ not json";
    // The constructor attached the file before the bad text was written, so it has to be read
    // again for the damage to be met.
    Restart();
    EXPECT_TRUE(W::scheduled().empty());
    bool asideFound = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        asideFound |= e.path().filename().string().rfind("notifications.json.corrupt-", 0) == 0;
    EXPECT_TRUE(asideFound);
    // A new entry must reach the original path again and be readable after a restart.
    Add("x", 1);
    Restart();
    EXPECT_EQ(W::scheduled().size(), 1u);
}

TEST_F(NotificationsServiceWrapperTest, TheLaunchIntentExtraIsNamedAndDebugTextsAnswer) {
    EXPECT_EQ(W::getNotificationNameArgument(), "notification_name");
    Add("x", 1);
    EXPECT_NE(W::getNotificationsDebugInfo().find("1 scheduled"), std::string::npos);
    EXPECT_NE(W::getNotificationsDebugInfo().find("x: \"Title x\" - Message"), std::string::npos);
}

} // namespace
