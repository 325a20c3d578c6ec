/*
 * Drives the ads facade the game talks to: it passes requests on to a platform object and hands
 * the closing reports to registered listeners. The fixture creates it on a game object, which
 * installs the editor platform at once; tests of forwarding replace that with a recording platform
 * and compare its list of calls. Reports arrive inside the asking call, while the connection
 * watchdog needs engine frames to go on. Listeners are held by raw pointer, so a test takes its
 * local listeners off the list before they go out of scope. Platform switches, reachability and
 * the provider hook are static and are set where a case depends on them.
 */
#include "ads/KeloAds.h"

#include "ads/EditorPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "race/RaceTestSupport.h"
#include "startup/Logger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using racetest::RecordingListener;
using Report = RecordingListener::Report;

namespace {

class KeloAdsTest : public ::testing::Test {
protected:
    KeloAdsTest() {
        // Created ahead of KeloAds, whose Awake() already writes lines that a test looks for.
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        // Adding the component runs Awake() right away: the creation test finds its log lines and
        // the platform without running a frame.
        ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
    }
    // The override is a static of the application, not of this fixture, so a test that depends on
    // the connection picks a state itself.
    void Offline() { engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable); }
    void Online() {
        engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    racetest::FreshInstall install;
    engine::Engine engine;
    // Members are built before the constructor's body runs, so the engine and the capture are in
    // place when the two objects are created.
    LogCapture log;
    // The component belongs to its game object. The pointer dangles once that object is destroyed,
    // as the last test does.
    KeloAds* ads = nullptr;
};

TEST_F(KeloAdsTest, CreationInstallsTheEditorPlatformAndSurvivesSceneLoads) {
    EXPECT_EQ(KeloAds::GetInstance(), ads);
    EXPECT_NE(dynamic_cast<EditorPlatform*>(ads->platform()), nullptr);
    EXPECT_TRUE(ads->gameObject().persistent());
    EXPECT_TRUE(log.Contains("KeloAds - Awake()"));
    EXPECT_TRUE(log.Contains("KeloAds - Running Platform: Linux"));

    // A second facade does not take over.
    auto* second = engine::GameObject::Create("KeloAds2")->AddComponent<KeloAds>();
    EXPECT_EQ(KeloAds::GetInstance(), ads);
    // Persistence goes with being the instance: a facade that comes second gets neither.
    EXPECT_FALSE(second->gameObject().persistent());
}

// Every moment the game can ask for ends in exactly one report, for its own placement.
TEST_F(KeloAdsTest, EveryAdMomentEndsInExactlyOneClosedReport) {
    // `online` and `rewardedAvailable` are set before `ask` runs. A moment that cannot show its ad
    // still reports, with false: OnWin offline gives {Win, false}, so a screen waiting for it is
    // not left hanging.
    struct Case {
        const char* name;
        std::function<void(KeloAds&)> ask;
        bool online;
        bool rewardedAvailable;
        Report expected;
    } cases[] = {
        {"OnLoaded", [](KeloAds& a) { a.OnLoaded(); }, true, false, {Placements::Load, true}},
        {"ShowBanner", [](KeloAds& a) { a.ShowBanner(); }, true, false, {Placements::Load, true}},
        {"OnWin", [](KeloAds& a) { a.OnWin(); }, true, false, {Placements::Win, true}},
        {"OnWin offline", [](KeloAds& a) { a.OnWin(); }, false, false, {Placements::Win, false}},
        {"OnLose", [](KeloAds& a) { a.OnLose(); }, true, false, {Placements::Lose, true}},
        {"OnLose offline", [](KeloAds& a) { a.OnLose(); }, false, false, {Placements::Lose, false}},
        {"OnExitGame", [](KeloAds& a) { a.OnExitGame(); }, true, false, {Placements::Exit, true}},
        {"ShowRewarded none", [](KeloAds& a) { a.ShowRewarded(); }, true, false, {Placements::AdRewarded, false}},
        {"ShowRewarded", [](KeloAds& a) { a.ShowRewarded(); }, true, true, {Placements::AdRewarded, true}},
        {"ShowInterstitial",
         [](KeloAds& a) { static_cast<EditorPlatform*>(a.platform())->ShowInterstitial(); },
         true,
         false,
         {Placements::AdInterstitial, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.online ? Online() : Offline();
        // The switch is static and would keep the previous row's value, so each row sets it, even
        // to false.
        EditorPlatform::Test().rewardedAvailable = c.rewardedAvailable;
        EXPECT_EQ(ads->IsRewardedAvailable(), c.rewardedAvailable);
        RecordingListener listener;
        ads->AddListener(&listener);
        c.ask(*ads);
        // Delivered inside the call: a screen waiting for its placement goes on at once.
        ASSERT_EQ(listener.reports.size(), 1u);
        // Compares placement and result together. The placement need not carry the name of the
        // call: ShowBanner reports Load, as OnLoaded does.
        EXPECT_EQ(listener.reports[0], c.expected);
        // Nothing else arrives later.
        engine.RunFrames(3, 1 / 60.f);
        EXPECT_EQ(listener.reports.size(), 1u);
        // `listener` ends with this turn of the loop and would otherwise stay on the list as a
        // dangling pointer.
        ads->RemoveListener(&listener);
    }
}

TEST_F(KeloAdsTest, AnUnearnedVideoReportsFalse) {
    EditorPlatform::Test().rewardedAvailable = true;
    // The video is there and plays, but without the reward. The result tells whether the reward
    // was earned, not whether something was shown.
    EditorPlatform::Test().rewardEarned = false;
    RecordingListener listener;
    ads->AddListener(&listener);
    ads->ShowRewarded();
    EXPECT_EQ(listener.reports, (std::vector<Report>{{Placements::AdRewarded, false}}));
    // The log writes the value as "False". CallbackListener accepts only lower-case "true" as
    // true, so this spelling is for reading and not for passing back in.
    EXPECT_TRUE(log.Contains("onAdRewardedClosedResult() data: False"));
    ads->RemoveListener(&listener);
}

TEST_F(KeloAdsTest, ListenersAreCalledInOrderAndAsOftenAsRegistered) {
    std::vector<std::string> order;
    // Both objects write into one shared list, which makes the order between listeners visible; a
    // list of reports in each listener could not show it.
    struct Named : IKeloListener {
        std::string name;
        std::vector<std::string>* order;
        void OnAdClose(Placements p, bool) override { order->push_back(name + ":" + ToString(p)); }
    } a, b;
    a.name = "a";
    a.order = &order;
    b.name = "b";
    b.order = &order;
    ads->AddListener(&a);
    ads->AddListener(&b);
    ads->AddListener(&a);
    ads->OnLoaded();
    // The facade keeps a list of registrations and not a set: a, b, a gives three calls in that
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"a:Load", "b:Load", "a:Load"}));

    order.clear();
    // The earliest entry goes: a, b, a becomes b, a, which is the order checked below. Dropping
    // the last one would have left a, b.
    ads->RemoveListener(&a); // one of the two entries
    ads->OnLose();
    EXPECT_EQ(order, (std::vector<std::string>{"b:Lose", "a:Lose"}));

    order.clear();
    RecordingListener stranger;
    ads->RemoveListener(&stranger); // never registered: nothing happens
    // Takes off the second entry of `a`. Both objects live on this stack frame, so an entry left
    // behind would outlive them.
    ads->RemoveListener(&a);
    ads->RemoveListener(&b);
    ads->OnWin();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(ads->listeners().empty());
}

TEST_F(KeloAdsTest, ChangesDuringANotificationCountFromTheNextOne) {
    RecordingListener late;
    struct Changer : IKeloListener {
        KeloAds* ads;
        IKeloListener* add;
        IKeloListener* remove;
        int calls = 0;
        void OnAdClose(Placements, bool) override {
            // Changes the list on the first call only, so the second notification runs over a list
            // that stays as it is.
            if (++calls == 1) {
                ads->AddListener(add);
                ads->RemoveListener(remove);
            }
        }
    } changer;
    RecordingListener removed;
    changer.ads = ads;
    changer.add = &late;
    changer.remove = &removed;
    ads->AddListener(&changer);
    ads->AddListener(&removed);

    ads->OnLoaded();
    // The first walk covers changer and removed, as registered when it began. Afterwards the list
    // is changer and late.
    EXPECT_TRUE(late.reports.empty()) << "added during the walk";
    EXPECT_EQ(removed.reports.size(), 1u) << "removed during the walk still takes part in it";

    // Now `late` gets its first report, and `removed` stays at the one it had.
    ads->OnLoaded();
    EXPECT_EQ(late.reports.size(), 1u);
    EXPECT_EQ(removed.reports.size(), 1u);
    // `removed` is not listed here because the changer has already taken it off.
    ads->RemoveListener(&changer);
    ads->RemoveListener(&late);
}

TEST_F(KeloAdsTest, PlatformCallbacksRunTheOperationOfThatName) {
    RecordingListener listener;
    ads->AddListener(&listener);
    // The platform reports by name with a text argument. The name picks the operation and with it
    // the placement, so exit and win need no further data.
    ads->CallbackListener("onAdExitClosedResult", "true");
    ads->CallbackListener("onAdWinClosedResult", "false");
    ads->CallbackListener("onAdRewardedClosedResult", "True"); // only the exact text "true" is true
    ads->CallbackListener("onSomethingElse", "true");          // ignored
    ads->CallbackListener("OnAdExitClosedResult", "true");     // names are exact
    // Five calls give three reports: the two unknown names leave no trace, while "True" still
    // reports, with false.
    EXPECT_EQ(
        listener.reports,
        (std::vector<Report>{{Placements::Exit, true}, {Placements::Win, false}, {Placements::AdRewarded, false}}));

    struct Complete : IKeloCompleteListener {
        int calls = 0;
        void OnInitializationComplete() override { ++calls; }
    } complete;
    // No completion listener is set yet. The call has to do nothing, and it is not kept for a
    // listener that comes later.
    ads->CallbackListener("onInitializationComplete", "");
    ads->AddCompleteListener(&complete);
    ads->CallbackListener("onInitializationComplete", "");
    // Takes no argument because there is a single slot, unlike the list of closing listeners.
    ads->RemoveCompleteListener();
    ads->onInitializationComplete();
    // Of three completions, before, during and after the registration, the middle one alone
    // counts.
    EXPECT_EQ(complete.calls, 1);
    ads->RemoveListener(&listener);
}

TEST_F(KeloAdsTest, EditorPlatformAnswersSettingsLocally) {
    // The editor has no stored settings, so the caller's default comes back.
    EXPECT_EQ(ads->GetIntProperty("adRepeatDie", 7), 7);
    EXPECT_EQ(ads->GetStringProperty("url", "x"), "x");
    EXPECT_EQ(ads->GetDeviceLanguage(), "en");
    EXPECT_EQ(ads->GetText("hello"), "empty");
    EXPECT_TRUE(ads->LoadingComplete());
    EXPECT_FALSE(ads->RateAvailable());
    EXPECT_FALSE(ads->isConsentAccepted());
    // Nothing here sets the availability switch, so this also needs it to start out as false
    // although other tests turn it on.
    EXPECT_FALSE(ads->IsRewardedAvailable());
    // Steps the desktop has no service for say so and go on.
    ads->InitializeServices(false);
    ads->UpdateConsentInformation();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "InitializeServices is not implemented"));
    // Steps without a service count as warnings. The start-up goes through them on a desktop, so
    // they must not appear as errors.
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(KeloAdsTest, ResetConsentResetsThenQuits) {
    auto* platform = racetest::InstallRecordingPlatform(*ads);
    ads->ResetConsent();
    // The order matters: CloseApp ends the application, so a reset asked for after it might not
    // run.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"ResetConsent", "CloseApp"}));
}

TEST_F(KeloAdsTest, InitializeServicesClearsThePendingConnection) {
    auto* platform = racetest::InstallRecordingPlatform(*ads);
    // A static hook that supplies the provider settings as text; "admob:1" comes out again as the
    // last part of the recorded call.
    KeloAds::RemoteProvidersSettings = [] { return std::string("admob:1"); };
    ads->connectionPending = true;
    ads->InitializeServices(true);
    // Cleared before the checks, since the hook is static and would also feed later tests.
    KeloAds::RemoteProvidersSettings = nullptr;
    EXPECT_FALSE(ads->connectionPending);
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"InitializeServices TarnwayMoto ccpa admob:1"}));
}

TEST_F(KeloAdsTest, DelayedWatchdogWaitsForTheInternetThenLeavesTheStartUpOwed) {
    auto* platform = racetest::InstallRecordingPlatform(*ads);
    Offline();
    // With true the watchdog only notes that a connection is possible; with false it begins the
    // consent step itself, as the immediate test shows.
    ads->InitializeWatchdog(true);
    EXPECT_TRUE(log.Contains("Initialize Watchdog service:  delayed "));
    // The first try happens inside the call, before a frame has run.
    EXPECT_EQ(log.Count("ConnectionWatchdog: Try to connect!"), 1);
    // Real time: the race's frozen clock does not hold it back.
    engine::Time::setTimeScale(0.00001f);
    // 270 frames of 1/60 s make 4.5 s of real time but only 0.000045 s of scaled time, so a
    // watchdog on scaled time would not get to its next try.
    engine.RunFrames(4 * 60 + 30, 1 / 60.f); // 4.5 s
    EXPECT_EQ(log.Count("ConnectionWatchdog: Try to connect!"), 1);
    // 60 more frames bring the total to 330, or 5.5 s. The second try falls between 4.5 and 5.5 s.
    engine.RunFrames(60, 1 / 60.f); // 5.5 s
    EXPECT_EQ(log.Count("ConnectionWatchdog: Try to connect!"), 2);
    EXPECT_FALSE(ads->IsReconnectionAvailable());

    Online();
    // 300 frames more end at 10.5 s, enough for exactly one further try, which now finds the
    // connection.
    engine.RunFrames(5 * 60, 1 / 60.f);
    EXPECT_EQ(log.Count("ConnectionWatchdog: Try to connect!"), 3);
    EXPECT_TRUE(log.Contains("Internet connection available, will connect as soon as possible"));
    EXPECT_TRUE(ads->initialized);
    EXPECT_TRUE(ads->connectionPending);
    EXPECT_TRUE(ads->IsReconnectionAvailable());
    EXPECT_TRUE(platform->calls.empty()) << "the delayed start-up is left to the reconnection step";

    // Once done, another watchdog ends at once.
    ads->InitializeWatchdog(false);
    // 6 s is longer than the gap between two tries, and the count stays at 3, so not even the
    // first immediate try was made.
    engine.RunFrames(6 * 60, 1 / 60.f);
    EXPECT_EQ(log.Count("ConnectionWatchdog: Try to connect!"), 3);

    // One retry is granted: available before the count goes up to 1, refused after.
    EXPECT_TRUE(ads->ConnectionRetry());
    ads->ConnectionRetryUp();
    EXPECT_FALSE(ads->ConnectionRetry());
    EXPECT_TRUE(log.Contains("ConnectionRetryUp: 1"));
}

TEST_F(KeloAdsTest, ImmediateWatchdogStartsTheConsentStepWhenOnline) {
    auto* platform = racetest::InstallRecordingPlatform(*ads);
    Online();
    ads->InitializeWatchdog(false);
    EXPECT_TRUE(log.Contains("Internet connection available, will try to connect now"));
    // No frame has run, so the platform was asked inside InitializeWatchdog. Nothing is left
    // pending, unlike in the delayed mode.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"UpdateConsentInformation"}));
    EXPECT_FALSE(ads->connectionPending);
}

} // namespace

namespace {

// A listener left registered when it goes would be called after its memory is freed by the next
// notification; debug builds stop at its destruction instead.
#ifndef NDEBUG
TEST_F(KeloAdsTest, AListenerDestroyedWhileRegisteredTripsTheDebugCheck) {
    // In this style the child process runs the test again from the start instead of going on from
    // a fork, which holds up better when the process has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process alone. In this process `screen` is never made, so the
    // facade's list is still empty for the steps below.
    EXPECT_DEATH(
        {
            auto* screen = new RecordingListener;
            ads->AddListener(screen);
            delete screen;
        },
        "ads listener was destroyed while still registered");
    struct Launcher : IKeloCompleteListener {
        void OnInitializationComplete() override {}
    };
    // The completion slot has its own check with its own message, separate from that of the
    // listener list.
    EXPECT_DEATH(
        {
            auto* launcher = new Launcher;
            ads->AddCompleteListener(launcher);
            delete launcher;
        },
        "completion listener was destroyed while still set");

    // Removed first, or never registered with a live facade: nothing to say.
    auto screen = std::make_unique<RecordingListener>();
    ads->AddListener(screen.get());
    ads->AddListener(screen.get());
    ads->RemoveListener(screen.get());
    EXPECT_TRUE(ads->IsListening(screen.get())) << "added twice, removed once";
    // The second removal has to come before the reset: with one entry left, destroying the object
    // would trip the check.
    ads->RemoveListener(screen.get());
    screen.reset();
    auto launcher = std::make_unique<Launcher>();
    ads->AddCompleteListener(launcher.get());
    ads->RemoveCompleteListener();
    launcher.reset();
    auto late = std::make_unique<RecordingListener>();
    ads->AddListener(late.get());
    // The facade goes first while `late` is still registered, so the check in the listener's
    // destructor has to cope with there being no facade. `ads` dangles from here on, which is why
    // this step comes last.
    engine::DestroyImmediate(&ads->gameObject());
    late.reset(); // the facade is gone: its list is gone with it
}
#endif

} // namespace
