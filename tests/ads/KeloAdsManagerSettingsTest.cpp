/*
 * Checks how KeloAdsManager gets its settings: built-in defaults, then cached preferences, then
 * commands in the server's text, and which values are written back. The tests prepare the
 * preferences, make a manager in the world and read its state through SettingsOf, PacingOf and
 * ExchangeOf. CleanInstall::Restart() stands for a new run that keeps the stored preferences, so
 * it separates what was saved from what was held in memory. The remaining tests cover typed
 * property reads, country, language codes and the rule that one manager survives.
 */
#include "ads/AdsTestSupport.h"

#include "platform/DesktopAppPlatform.h"

using namespace adstest;
using Marlo::KeloAds::Utility;

namespace {

class KeloAdsManagerSettingsTest : public ::testing::Test {
protected:
    CleanInstall install;
    // Passing false leaves the making of the manager to each test, so the preferences can be
    // filled before it exists.
    AdsWorld world{false};
};

TEST_F(KeloAdsManagerSettingsTest, TheCacheOverridesDefaultsAndTheNotificationKeysAreWrittenBack) {
    {
        auto e = CleanInstall::Prefs()->edit();
        e.putInt("enable_ads", 0).putInt("ad_repeat_play", 3).putInt("rate_counter", 7).putInt("use_p2", 1);
        e.putString("dip_exit", "x#y#").putString("feedback_subject", "Subject");
        // Only the capitalised key: it wins over the built-in default.
        e.putInt("game_Notifications_Min_Time", 900);
        // Both: the lowercase one wins.
        e.putInt("game_Notifications_Repeat_Time", 111).putInt("game_notifications_repeat_time", 222);
        e.apply();
    }
    KeloAdsManager* m = world.MakeManager();
    // Loads the cache directly instead of through Initialize(), which would also count a launch.
    ExchangeOf(*m).LoadCacheSettings(Utility::GetSharedPreferences());
    // The built-in value is 1, as the test without preferences shows, so the 0 comes from the
    // cache.
    EXPECT_EQ(SettingsOf(*m).adsEnabled, 0);
    EXPECT_EQ(SettingsOf(*m).adRepeatPlay, 3);
    EXPECT_EQ(SettingsOf(*m).rateCounter, 7);
    // Only use_p2 was stored, so -1 here is the built-in value of its neighbour.
    EXPECT_EQ(SettingsOf(*m).useP1, -1);
    EXPECT_EQ(SettingsOf(*m).useP2, 1);
    EXPECT_EQ(SettingsOf(*m).dipExit, "x#y#");
    EXPECT_EQ(SettingsOf(*m).feedbackSubject, "Subject");
    EXPECT_EQ(SettingsOf(*m).gameNotificationsMinTime, 900);
    EXPECT_EQ(SettingsOf(*m).gameNotificationsRepeatTime, 222);
    EXPECT_EQ(SettingsOf(*m).gameNotificationsMaxRepeats, 3);
    EXPECT_EQ(SettingsOf(*m).showBanner, 1) << "absent keys keep the built-in value";

    // The app's notification service reads these five keys.
    CleanInstall::Restart();
    // Read after the restart, so -1 would mean a key was never saved. The 900 was stored under the
    // capitalised key alone; finding it under the lowercase one proves the write-back. The 3, 0
    // and 1 were never stored by this test, so defaults are written as well.
    auto prefs = CleanInstall::Prefs();
    EXPECT_EQ(prefs->getInt("game_notifications_min_time", -1), 900);
    EXPECT_EQ(prefs->getInt("game_notifications_repeat_time", -1), 222);
    EXPECT_EQ(prefs->getInt("game_notifications_max_repeats", -1), 3);
    EXPECT_EQ(prefs->getInt("game_notifications_lastid", -1), 0);
    EXPECT_EQ(prefs->getInt("game_notifications_active", -1), 1);
}

TEST_F(KeloAdsManagerSettingsTest, EachStartCountsOneLaunch) {
    for (int start = 1; start <= 3; ++start) {
        // The restart keeps the stored launch_count, and each new manager adds one to it: nothing
        // stored gives 1, then 2, then 3. The count in memory and the stored one must agree after
        // each start.
        CleanInstall::Restart();
        KeloAdsManager* m = world.MakeManager();
        m->Initialize(false, nullptr);
        EXPECT_EQ(PacingOf(*m).launchCount, start);
        EXPECT_EQ(CleanInstall::Prefs()->getInt("launch_count", -1), start);
    }
}

TEST_F(KeloAdsManagerSettingsTest, WithoutSharedPreferencesEverySettingKeepsItsDefault) {
    // These values differ from the defaults expected below, so a read that still got through to
    // the storage would be noticed.
    CleanInstall::Prefs()->edit().putInt("enable_ads", 0).putInt("launch_count", 5).putInt("k", 3).apply();
    platform::JavaActivity::SetBridgeAvailable(false);
    KeloAdsManager* m = world.MakeManager();
    bool finished = false;
    m->Initialize(false, [&] { finished = true; });
    EXPECT_EQ(SettingsOf(*m).adsEnabled, 1);
    // Counting starts from nothing when the stored 5 cannot be read; with it the result would be
    // 6.
    EXPECT_EQ(PacingOf(*m).launchCount, 1);
    EXPECT_EQ(m->GetIntProperty("k", 8), 8);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Error reading preference: "));
    world.Steps(2);
    EXPECT_TRUE(finished) << "no server set: the start-up still completes";
    // The bridge has to be back before the stored value can be read, and the switch is static, so
    // it would otherwise stay off for the tests that follow. The checks above are EXPECTs, which
    // do not leave the test, so a failing one does not skip this line.
    platform::JavaActivity::SetBridgeAvailable(true);
    EXPECT_EQ(CleanInstall::Prefs()->getInt("launch_count", -1), 5) << "nothing was written";
}

TEST_F(KeloAdsManagerSettingsTest, PropertiesOfAnyNameAreReadWithTheReadersDefault) {
    KeloAdsManager* m = world.MakeManager();
    // The commands are split by "#", so a value may hold other separators: "AB1;CD2" arrives as
    // one text. SETPROP stores an int and SETSTRINGPROP a text, and each is read back with the
    // getter of its kind.
    ExchangeOf(*m).LoadRemoteConfig(
        Utility::GetSharedPreferences(),
        "257#SETPROP#cross_promo_mode#2#SETSTRINGPROP#splash_crosspromotion_ad_order#AB1;CD2");
    EXPECT_EQ(m->GetIntProperty("cross_promo_mode", 0), 2);
    EXPECT_TRUE(world.log.Contains("Kelo-Ads GetIntProperty cross_promo_mode = 2"));
    EXPECT_EQ(m->GetStringProperty("splash_crosspromotion_ad_order", "TK7;VN4"), "AB1;CD2");
    EXPECT_TRUE(world.log.Contains("Kelo-Ads GetStringProperty splash_crosspromotion_ad_order = AB1;CD2"));
    EXPECT_EQ(m->GetIntProperty("nobody_wrote_this", 17), 17);
    EXPECT_TRUE(world.log.Contains("Kelo-Ads GetIntProperty nobody_wrote_this = 17"));
    // One name sent in both kinds: a read of the other kind answers its default, with a line.
    ExchangeOf(*m).LoadRemoteConfig(Utility::GetSharedPreferences(), "257#SETSTRINGPROP#cross_promo_exp#on");
    EXPECT_EQ(m->GetIntProperty("cross_promo_exp", 0), 0);
    EXPECT_TRUE(world.log.Contains("\"cross_promo_exp\" holds a text, not an int"));
}

TEST_F(KeloAdsManagerSettingsTest, CountryServerTimeVersionAndLanguage) {
    KeloAdsManager* m = world.MakeManager();
    EXPECT_EQ(m->GetCountry("xx"), "xx");
    EXPECT_EQ(m->GetUtcServerTime(), "");
    // IPCOUNTRY sets the country directly, while the server time travels as an ordinary text
    // property named server_time. Before this text arrives the country falls back to the caller's
    // value and the time is empty.
    ExchangeOf(*m).LoadRemoteConfig(Utility::GetSharedPreferences(),
                                    "257#IPCOUNTRY#DE#SETSTRINGPROP#server_time#1700000000");
    EXPECT_EQ(m->GetCountry("xx"), "DE");
    EXPECT_EQ(m->GetUtcServerTime(), "1700000000");
    EXPECT_EQ(m->getVersion(), "Version: " + std::string(engine::Application::version()));

    // Each locale goes through two steps: LanguageFromLocale() makes a language of it, and
    // LanguageCode() turns that into the short code. Encoding and region are dropped for most
    // rows, as "ar_EG.UTF-8" gives "ar", but a bare "zh" gives "zh" while "zh_CN" and "zh_TW" give
    // "en". Swedish and an empty locale also end at "en", the fallback.
    const struct {
        const char* locale;
        const char* code;
    } languages[] = {
        {"ar_EG.UTF-8", "ar"}, {"zh", "zh"},    {"nl_NL", "nl"}, {"fr_FR", "fr"}, {"de_DE", "de"}, {"hi_IN", "hi"},
        {"id_ID", "id"},       {"it_IT", "it"}, {"ja_JP", "ja"}, {"ko_KR", "ko"}, {"pl_PL", "pl"}, {"pt_BR", "pt"},
        {"ru_RU", "ru"},       {"es_ES", "es"}, {"th_TH", "th"}, {"tr_TR", "tr"}, {"zh_CN", "en"}, {"zh_TW", "en"},
        {"sv_SE", "en"},       {"en_US", "en"}, {"", "en"},
    };
    for (const auto& l : languages)
        EXPECT_EQ(KeloAdsManager::LanguageCode(engine::Application::LanguageFromLocale(l.locale)), l.code) << l.locale;
    // The device's language depends on the machine running the test, so the expected code is
    // computed from the same source instead of being written out.
    EXPECT_EQ(m->GetDeviceLanguage(),
              KeloAdsManager::LanguageCode(platform::DesktopAppPlatform::Shared()->DeviceLanguage()));
}

TEST_F(KeloAdsManagerSettingsTest, NotImplementedEntryPointsSayWhatTheyAre) {
    KeloAdsManager* m = world.MakeManager();
    m->getKelovalues("a", "b");
    m->SetAdMobCodeIndex(2);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "getKelovalues is not implemented"));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "SetAdMobCodeIndex is not implemented"));
}

TEST_F(KeloAdsManagerSettingsTest, TheFirstStartedManagerIsTheInstanceAndSurvivesSceneLoads) {
    KeloAdsManager* first = world.MakeManager();
    EXPECT_EQ(KeloAdsManager::GetInstance(), first) << "found in the scene before it started";
    // The static instance is filled once the manager starts, which takes a frame; until then
    // GetInstance() has to find it in the scene.
    world.Step();
    EXPECT_EQ(KeloAdsManager::instance.get(), first);
    EXPECT_TRUE(first->gameObject().persistent());
    // Held through a Ref because this manager destroys itself within the next frames: the Ref then
    // tests false, where a raw pointer would dangle.
    engine::Ref<KeloAdsManager> second = world.MakeManager(false);
    world.Steps(2);
    EXPECT_EQ(KeloAdsManager::GetInstance(), first);
    EXPECT_FALSE(second) << "a second manager removes itself";
    // Leaves the world pointing at the surviving manager and not at the one that removed itself.
    world.manager = first;
}

} // namespace
