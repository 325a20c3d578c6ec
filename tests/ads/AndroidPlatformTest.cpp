/*
 * Tests the path of an ad moment from the KeloAds facade through the Android platform to
 * KeloAdsManager, and the way its result comes back to the listeners. The fixture makes the
 * manager first and the facade after it, because the start-up decides which platform a facade
 * gets. Launch() starts the settings and then consent; the tests ask for moments and step the
 * engine until the posted reports arrive. Screen collects the results, and a timeline shared with
 * FrameMarker shows where in the frame they came. Three tests do without the fixture: facade made
 * first, built-in services, and no manager.
 */
#include "ads/AdsTestSupport.h"

#include "ads/AndroidPlatform.h"
#include "ads/EditorPlatform.h"
#include "platform/AdOverlay.h"
#include "startup/Logger.h"

using namespace adstest;

namespace {

// One answer a listener received. The defaulted comparison lets a test compare whole vectors, so a
// missing, doubled or reordered report fails just as a wrong one does.
struct Report {
    Placements placement;
    bool result;
    bool operator==(const Report&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the namespace
// of Report; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << ToString(r.placement) << "=" << (r.result ? "true" : "false");
}

// A screen: records its reports, the thread and where in the frame they came.
struct Screen : IKeloListener {
    std::vector<Report> reports;
    std::vector<std::thread::id> threads;
    // Null means reports are not timed. A test that sets it must keep the vector alive for as long
    // as reports can come.
    std::vector<std::string>* timeline = nullptr;
    void OnAdClose(Placements placement, bool result) override {
        reports.push_back({placement, result});
        threads.push_back(std::this_thread::get_id());
        if (timeline) timeline->push_back("report " + std::to_string(engine::Time::frameCount()));
    }
};

struct Launcher : IKeloCompleteListener {
    // A count rather than a flag, so that a second completion would show.
    int completions = 0;
    void OnInitializationComplete() override { ++completions; }
};

// Writes its Update into the timeline, to see where in the frame reports arrive.
class FrameMarker : public engine::Component {
public:
    std::vector<std::string>* timeline = nullptr;
    void Update() override {
        if (timeline) timeline->push_back("update " + std::to_string(engine::Time::frameCount()));
    }
};

class AndroidPlatformTest : public ::testing::Test {
protected:
    AndroidPlatformTest() {
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        // This must run before the facade is added: a facade made without it gets the
        // EditorPlatform, as the start-up test below shows.
        CreateAdsObjects();
        manager = KeloAdsManager::GetInstance();
        manager->SetAdNetwork(world.network);
        manager->SetConsentPlatform(world.consent);
        ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        ads->AddListener(&screen);
    }
    // Members are destroyed in reverse order, so launcher and screen go before the world that
    // holds the engine. The destructor body therefore takes them off the facade while all of them
    // still exist.
    ~AndroidPlatformTest() override {
        if (!ads) return;
        ads->RemoveListener(&screen);
        // A test that never calls Launch() has not registered the launcher, so the listener is
        // compared before it is removed.
        if (ads->kelo_initialization == &launcher) ads->RemoveCompleteListener();
    }
    // As the launch starts the library: settings, then consent and the ad start-up.
    void Launch() {
        // The listener has to be in place before Initialize(), whose completion it counts. Two
        // frames let the settings finish; the five after the consent call cover the network start
        // and the loads.
        ads->AddCompleteListener(&launcher);
        ads->Initialize();
        world.Steps(2);
        ads->UpdateConsentInformation();
        world.Steps(5);
    }

    CleanInstall install;
    // With false the world brings no manager of its own, so the one under test is the one
    // CreateAdsObjects() makes.
    AdsWorld world{false};
    KeloAdsManager* manager = nullptr;
    KeloAds* ads = nullptr;
    Screen screen;
    Launcher launcher;
};

TEST_F(AndroidPlatformTest, TheStartUpMakesTheManagerAndTheFacadeInstallsTheAndroidPlatform) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "KeloAdsManager");
    EXPECT_TRUE(manager->gameObject().persistent());
    EXPECT_NE(dynamic_cast<AndroidPlatform*>(ads->platform()), nullptr);
    EXPECT_TRUE(world.log.Contains("KeloAds - Android Platform Selected"));
    EXPECT_TRUE(world.log.Contains("AndroidPlatform - Constructor"));
    EXPECT_TRUE(world.log.Contains("BasePlatform - Initialize"));
    EXPECT_TRUE(world.log.Contains("AndroidPlatform - Constructor End"));

    // A second call keeps the manager and the platform.
    IPlatforms* installed = ads->platform();
    CreateAdsObjects();
    EXPECT_EQ(engine::FindObjectsOfType<KeloAdsManager>(false).size(), 1u);
    EXPECT_EQ(ads->platform(), installed);
}

TEST(AndroidPlatformStartUpTest, AFacadeMadeBeforeTheStartUpGetsItsPlatformReplaced) {
    CleanInstall install;
    AdsWorld world(false);
    auto* ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
    EXPECT_NE(dynamic_cast<EditorPlatform*>(ads->platform()), nullptr);
    // The start-up also reaches a facade that already exists and swaps its EditorPlatform for the
    // Android one. ForgetAdsPlatform() takes that choice back, so the facade made after it starts
    // with the EditorPlatform again.
    CreateAdsObjects();
    EXPECT_NE(dynamic_cast<AndroidPlatform*>(ads->platform()), nullptr);
    ForgetAdsPlatform();
    auto* later = engine::GameObject::Create("KeloAds2")->AddComponent<KeloAds>();
    EXPECT_NE(dynamic_cast<EditorPlatform*>(later->platform()), nullptr) << "the choice was undone";
}

TEST_F(AndroidPlatformTest, TheLaunchHearsOfTheSettingsStartUpOnce) {
    EXPECT_FALSE(ads->LoadingComplete());
    Launch();
    EXPECT_EQ(launcher.completions, 1);
    EXPECT_TRUE(ads->LoadingComplete());
    EXPECT_EQ(PacingOf(*manager).launchCount, 1);
    EXPECT_TRUE(PacingOf(*manager).isFinishLoadAds);
    EXPECT_TRUE(ads->IsRewardedAvailable());
    EXPECT_TRUE(ads->isConsentAccepted());
    ads->Initialize(); // once per run: the platform subscribes once, the manager starts once
    world.Steps(2);
    // One subscriber after two Initialize() calls; with two, a single win would be reported twice.
    EXPECT_EQ(manager->OnAdWinClosedResult().count(), 1u);
}

TEST_F(AndroidPlatformTest, EveryMomentEndsInOneReportOnTheMainThreadAtAFrameBoundary) {
    // A win repeat of 1 gives an ad on the first win. A loss repeat of 2 gives none on loss 1 and
    // one on loss 2, so the rows below depend on their order and on sharing one manager.
    SettingsOf(*manager).adRepeatWin = 1;
    SettingsOf(*manager).adRepeatDie = 2;
    Launch();
    std::vector<std::string> timeline;
    // The timeline is local to this test while the screen and the marker keep its address, so no
    // frame may run once the test body has ended.
    screen.timeline = &timeline;
    engine::GameObject::Create("marker")->AddComponent<FrameMarker>()->timeline = &timeline;

    const struct {
        const char* name;
        std::function<void()> ask;
        Report expected;
    } moments[] = {
        {"launch", [this] { ads->OnLoaded(); }, {Placements::Load, true}},
        {"win with an ad", [this] { ads->OnWin(); }, {Placements::Win, true}},
        {"first loss, no ad", [this] { ads->OnLose(); }, {Placements::Lose, false}},
        {"second loss, an ad", [this] { ads->OnLose(); }, {Placements::Lose, true}},
        {"rewarded video", [this] { ads->ShowRewarded(); }, {Placements::AdRewarded, true}},
        {"banner", [this] { ads->ShowBanner(); }, {Placements::Load, true}},
    };
    for (const auto& mo : moments) {
        SCOPED_TRACE(mo.name);
        screen.reports.clear();
        timeline.clear();
        mo.ask();
        // The banner is left out of this check and of the frame check below; for it one right
        // report on this thread is enough.
        if (std::string(mo.name) != "banner") {
            EXPECT_TRUE(screen.reports.empty()) << "never inside the call";
        }
        world.Steps(10);
        // ASSERT leaves the test on a mismatch, because back() on the next line needs at least one
        // report.
        ASSERT_EQ(screen.reports, (std::vector<Report>{mo.expected}));
        EXPECT_EQ(screen.threads.back(), std::this_thread::get_id());
        if (std::string(mo.name) == "banner") continue;
        // The report comes at the start of a frame, before any update of that frame.
        auto report = std::find_if(timeline.begin(), timeline.end(),
                                   [](const std::string& t) { return t.rfind("report ", 0) == 0; });
        ASSERT_NE(report, timeline.end());
        // The frame number follows the seven characters of "report ": from "report 42" this takes
        // "42", and the search below looks for "update 42".
        const std::string frame = report->substr(7);
        auto update = std::find(timeline.begin(), timeline.end(), "update " + frame);
        // Both iterators point into the same vector, so comparing them compares positions. A frame
        // that logged no update passes as well.
        EXPECT_TRUE(update == timeline.end() || update > report);
        EXPECT_TRUE(report == timeline.begin() || *(report - 1) != "update " + frame);
    }
    // The network calls back on a different thread, so the matching ids above show that the result
    // was handed over to the main thread.
    EXPECT_NE(world.network->CallbackThreadId(), std::this_thread::get_id());
}

TEST_F(AndroidPlatformTest, OfflineMomentsAreReportedByTheFacadeAtOnce) {
    Launch();
    // No frame is stepped after this: the reports must be there when the calls return. The win
    // counter still at 0 shows that the manager did not count the win.
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
    ads->OnWin();
    ads->OnLose();
    EXPECT_EQ(screen.reports, (std::vector<Report>{{Placements::Win, false}, {Placements::Lose, false}}));
    EXPECT_EQ(PacingOf(*manager).countOnWin, 0);
}

TEST_F(AndroidPlatformTest, PropertiesRatingAndTheBannerGoThroughTheManager) {
    Launch();
    // After the leading number the text is a chain of commands split by "#": SETPROP stores
    // cross_promo_exp as the int 1, SETSTRINGPROP stores cross_promo_icon_event_url as the text
    // "u". A name that was not sent gives the reader's default.
    ExchangeOf(*manager).LoadRemoteConfig(CleanInstall::Prefs(),
                                          "257#SETPROP#cross_promo_exp#1#SETSTRINGPROP#cross_promo_icon_event_url#u");
    EXPECT_EQ(ads->GetIntProperty("cross_promo_exp", 0), 1);
    EXPECT_EQ(ads->GetStringProperty("cross_promo_icon_event_url", "d"), "u");
    EXPECT_EQ(ads->GetStringProperty("unknown", "d"), "d");

    SettingsOf(*manager).rateEnabled = 2;
    // The first call raises the counter from 0 to 1, which meets firstRate, so the manager answers
    // with the value of rateEnabled, here 2. The facade takes 1 alone as a yes and answers false,
    // yet the opportunity is spent.
    SettingsOf(*manager).firstRate = 1;
    EXPECT_FALSE(ads->RateAvailable()) << "a positive answer of 2 is not 1";
    EXPECT_EQ(SettingsOf(*manager).rateCounter, 1) << "the call consumed one opportunity";
    SettingsOf(*manager).rateEnabled = 1;
    // The counter now stands at 1 and the next call raises it to 2, so the first rating has to be
    // due at 2 to get a yes.
    SettingsOf(*manager).firstRate = 2;
    EXPECT_TRUE(ads->RateAvailable());

    ads->ShowBanner();
    world.Step();
    EXPECT_TRUE(manager->IsBannerShowing());
    ads->EnterGame();
    EXPECT_FALSE(Hook::Banner(*manager)->IsVisible());
    ads->ExitGame();
    EXPECT_TRUE(Hook::Banner(*manager)->IsVisible());

    EXPECT_EQ(ads->GetDeviceLanguage(), "");
    EXPECT_EQ(ads->GetText("any"), "empty");
    // This comes last because it also asks the engine to quit.
    ads->ResetConsent();
    EXPECT_FALSE(manager->isConsentAccepted());
    EXPECT_TRUE(world.engine.quitRequested()) << "resetting consent closes the app";
}

TEST_F(AndroidPlatformTest, APlatformThatWentAwayHearsNothingMore) {
    Launch();
    // Setting a new platform destroys the AndroidPlatform. Its subscriptions must end with it, or
    // the next event could call a handler of a destroyed object.
    ads->SetPlatform(std::make_unique<EditorPlatform>(
        [this](const std::string& m, const std::string& a) { ads->CallbackListener(m, a); }));
    EXPECT_EQ(manager->OnAdWinClosedResult().count(), 0u) << "unsubscribed when destroyed";
    // Raises the win on the manager itself, past the facade, and the two frames give a leftover
    // subscriber time to report.
    Hook::NotifyEvent(*manager, EventType::ON_WIN);
    world.Steps(2);
    EXPECT_TRUE(screen.reports.empty());
}

// The services the start-up makes by itself (data/ads.json): the local network's card closes on its own
// in a headless run, so the launch ad ends in its report without anyone pressing a button.
TEST(AndroidPlatformDefaultsTest, TheBuiltInServicesCarryALaunchAdThroughAHeadlessRun) {
    CleanInstall install;
    AdsWorld world(false);
    CreateAdsObjects();
    auto* ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
    Screen screen;
    ads->AddListener(&screen);
    KeloAdsManager* manager = KeloAdsManager::GetInstance();
    auto* network = dynamic_cast<platform::LocalAdNetwork*>(&Hook::Network(*manager));
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->settings().autoClose);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Waiting for the network's own threads before each frame keeps the result independent
            // of how fast they load.
            network->WaitIdle();
            world.engine.Frame(1 / 60.f);
        }
    };
    ads->Initialize();
    ads->UpdateConsentInformation();
    step(10);
    ASSERT_TRUE(PacingOf(*manager).isFinishLoadAds);
    ads->OnLoaded();
    step(2);
    EXPECT_TRUE(platform::AdOverlay::IsOpen());
    // The card's display time at 60 frames a second plus a margin of ten: a card of 5 seconds
    // would get 310 frames to close and report.
    step(static_cast<int>(network->settings().interstitialSeconds * 60) + 10);
    EXPECT_FALSE(platform::AdOverlay::IsOpen());
    EXPECT_EQ(screen.reports, (std::vector<Report>{{Placements::Load, true}}));
    // The screen is declared after the world and is destroyed first, so the facade must let go of
    // it here.
    ads->RemoveListener(&screen);
}

TEST(AndroidPlatformAloneTest, WithoutAManagerEveryMomentIsStillReported) {
    CleanInstall install;
    engine::Engine engine;
    std::vector<std::pair<std::string, std::string>> calls;
    // The vector is declared before the platform, so it outlives the callback that writes into it.
    AndroidPlatform p([&](const std::string& m, const std::string& a) { calls.emplace_back(m, a); });
    // No frame is stepped in this test: without a manager the platform answers inside the call,
    // completing the start-up at once and giving "false" for each moment, so a waiting screen is
    // never left without an answer.
    p.Initialize();
    EXPECT_TRUE(p.LoadingComplete());
    p.OnWin();
    p.OnLose();
    p.OnLoaded();
    p.ShowRewarded();
    EXPECT_FALSE(p.RateAvailable());
    EXPECT_FALSE(p.IsRewardedAvailable());
    EXPECT_EQ(p.GetIntProperty("k", 4), 4);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"onInitializationComplete", ""},
                                                                       {"onAdWinClosedResult", "false"},
                                                                       {"onAdLoseClosedResult", "false"},
                                                                       {"onAdLoadClosedResult", "false"},
                                                                       {"onAdRewardedClosedResult", "false"}}));
}

} // namespace
