/*
 * Exercises when KeloAdsManager shows, reports and reloads ads, against a local network whose fill
 * rate, latency and failures the tests choose. A typical test changes settings, calls StartAds()
 * for consent, network start and loads, asks for a moment, and steps frames until the event
 * recorder holds the result. Ad callbacks come on a network thread and results are delivered on
 * the main one, so most answers need further frames. Timed rules are run to just before their
 * limit and then just past it. Tests that go through several managers clear the recorder between
 * them.
 */
#include "ads/AdsTestSupport.h"

#include "platform/AdBannerStrip.h"
#include "platform/AdOverlay.h"

#include <climits>
#include <optional>

using namespace adstest;
using Entry = EventRecorder::Entry;

namespace {

class KeloAdsPacingTest : public ::testing::Test {
protected:
    // Looks the manager up on each call, so it follows world.manager when that changes; a
    // reference kept from an earlier call would not.
    KeloAdsManager& m() { return *world.manager; }
    const std::vector<Entry>& events() { return world.events.entries; }
    // Gives an empty optional when nothing was recorded, so a comparison fails cleanly where
    // back() on an empty vector would be undefined.
    std::optional<Entry> Last() { return events().empty() ? std::nullopt : std::optional<Entry>(events().back()); }
    // The ads started as on a device: consent, network start, the four loads.
    void Started() {
        world.StartAds();
        ASSERT_TRUE(PacingOf(m()).isFinishLoadAds);
        ASSERT_TRUE(m().IsInterstitialAdAvailableToShow());
    }

    CleanInstall install;
    AdsWorld world;
};

TEST_F(KeloAdsPacingTest, TheStartThroughConsentLoadsEveryKindOfAd) {
    // Set before the start because the ids are handed to the network as part of its request
    // configuration.
    SettingsOf(m()).testDeviceIds = {"device-1"};
    Started();
    EXPECT_EQ(world.network->InitializeCalls(), 1);
    EXPECT_EQ(world.network->requestConfiguration().testDeviceIds, (std::vector<std::string>{"device-1"}));
    EXPECT_EQ(world.consent->UpdateCount(), 1);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
        EXPECT_EQ(world.network->LoadRequests(f), 1) << platform::AdFormatName(f);
    EXPECT_TRUE(m().IsRewardedAdAvailableToShow());
    EXPECT_TRUE(m().IsRewardInterstitialAvailable());
    ASSERT_NE(Hook::Banner(m()), nullptr);
    EXPECT_TRUE(Hook::Banner(m())->IsVisible());
    for (const char* line :
         {"Kelo-Ads Start Initialize Admob", "Kelo-Ads Initialize sdk LocalAdNetwork result Ready.",
          "Kelo-Ads End Initialize Admob", "Start load banner ca-app-pub-3940256099942544/9214589741",
          "Banner Loaded ca-app-pub-3940256099942544/9214589741", "Start load interstitial ",
          "Kelo-Ads Start load video reward ", "Kelo-Ads Start load interstitial reward "})
        EXPECT_TRUE(world.log.Contains(line)) << line;
    EXPECT_TRUE(m().isConsentAccepted());
}

// The start is a chain of consent update, form, network start and loads, and an error in either of
// the first two steps must end it. The count of network starts is still 0 after the second
// attempt, so it covers both.
TEST_F(KeloAdsPacingTest, AConsentErrorStopsTheStart) {
    world.consent->SetUpdateError(platform::ConsentError{3, "consent info unreachable"});
    world.StartAds();
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "consent info unreachable"));
    EXPECT_EQ(world.network->InitializeCalls(), 0);
    EXPECT_FALSE(PacingOf(m()).isFinishLoadAds);

    // The form failing stops it as well.
    world.consent->SetUpdateError(std::nullopt);
    // A form is needed in this region, so the second attempt gets past the update and fails one
    // step later.
    world.consent->SetGeography(platform::LocalConsentPlatform::Geography::EEA);
    world.consent->SetFormError(platform::ConsentError{4, "form failed to load"});
    world.StartAds();
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "form failed to load"));
    EXPECT_EQ(world.network->InitializeCalls(), 0);
}

TEST_F(KeloAdsPacingTest, WhereConsentIsRequiredTheNetworkStartsOnceTheFormIsAnswered) {
    world.consent->SetGeography(platform::LocalConsentPlatform::Geography::EEA);
    world.StartAds();
    EXPECT_FALSE(m().isConsentAccepted());
    ASSERT_TRUE(world.consent->FormShowing());
    EXPECT_EQ(world.network->InitializeCalls(), 0);
    // The frames after the answer let the chain go on from where it waited; until then the network
    // has not been started.
    ASSERT_TRUE(world.consent->AnswerForm(false)); // declining still allows ads, not personalised
    world.Steps(5);
    EXPECT_EQ(world.network->InitializeCalls(), 1);
    EXPECT_TRUE(PacingOf(m()).isFinishLoadAds);
    EXPECT_TRUE(m().isConsentAccepted());
    m().resetConsent();
    EXPECT_FALSE(m().isConsentAccepted());
}

TEST_F(KeloAdsPacingTest, AFailedLoadIsRetriedAfter120SecondsOfRealTime) {
    // One failure for the interstitial and two for the rewarded video, so that a single timeline
    // shows both a reload that succeeds and one that has to wait again.
    world.network->FailNextLoads(AdFormat::Interstitial, 1, "No fill.");
    world.network->FailNextLoads(AdFormat::Rewarded, 2, "Timeout.");
    world.StartAds();
    EXPECT_EQ(PacingOf(m()).interstitialRetries, 1);
    EXPECT_EQ(PacingOf(m()).rewardRetries, 1);
    EXPECT_FALSE(m().IsInterstitialAdAvailableToShow());
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Cannot load interstitial: No fill."));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Cannot load video reaward: Timeout."));
    EXPECT_TRUE(PacingOf(m()).reloadInterstitialRoutine);

    // A frozen race does not hold the reload back: the wait is on the real clock.
    engine::Time::setTimeScale(0);
    // At 119 s the wait is not over and the count is still 1; at 120.5 s the reload has gone out.
    // Its success sets the retry count back to 0 and clears the routine, so a later failure starts
    // counting afresh.
    world.Run(119);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Interstitial), 1);
    world.Run(1.5);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(m().IsInterstitialAdAvailableToShow());
    EXPECT_EQ(PacingOf(m()).interstitialRetries, 0);
    EXPECT_FALSE(PacingOf(m()).reloadInterstitialRoutine);
    // The rewarded video failed twice: its second reload waits another 120 s.
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Rewarded), 2);
    // The second wait starts at the failed reload, about 120 s in. At 239.5 s there are still two
    // requests, and at 241 s the third has gone out and succeeds.
    world.Run(119);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Rewarded), 2);
    world.Run(1.5);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Rewarded), 3);
    EXPECT_TRUE(m().IsRewardedAdAvailableToShow());
    // The time scale is a static setting, so it is put back for whatever runs next.
    engine::Time::setTimeScale(1);
}

TEST_F(KeloAdsPacingTest, AReloadWithNoFailureCountedWaits60Seconds) {
    // StartAds() is not called here, so no load has failed and the retry count is 0, which selects
    // the shorter wait. Two calls followed by exactly one request at 60.5 s show that a pending
    // reload is not doubled.
    Hook::ReloadInterstitialReward(m());
    Hook::ReloadInterstitialReward(m()); // one routine at a time
    world.Run(59.5);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::RewardedInterstitial), 0);
    world.Run(1);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::RewardedInterstitial), 1);
    EXPECT_TRUE(m().IsRewardInterstitialAvailable());
}

TEST_F(KeloAdsPacingTest, AShownInterstitialIsReportedWhenItClosesAndReplacedAtOnce) {
    Started();
    // The moment is passed in with the call and kept until the ad closes, which is how the later
    // report knows it was a win.
    Hook::ShowInterstitial(m(), EventType::ON_WIN);
    EXPECT_TRUE(PacingOf(m()).showedInterstitial);
    EXPECT_TRUE(events().empty()) << "reported only when it closes";
    world.Steps(6);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_WIN, true}}));
    EXPECT_FALSE(PacingOf(m()).showedInterstitial);
    // The first request came from the start and the second from the close, so an ad is ready again
    // for the next moment.
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(m().IsInterstitialAdAvailableToShow());
    EXPECT_TRUE(world.log.Contains("Kelo-Ads NotifyEvent - ON_WIN"));
}

// One race of a pacing row: whether it was won, and whether an ad is expected to be shown after
// it.
struct Moment {
    bool win;
    bool adShown;
};

// A play repeat counts wins and losses together, a win or die repeat counts its own kind, and 0
// switches a rule off. In "play before win", with play 2 and win 3, win 1 meets neither, win 2
// meets play, win 3 meets win, and win 4 meets play again. With the repeats -1 and -2 the first
// win shows an ad and so does the second loss.
TEST_F(KeloAdsPacingTest, WinAndLosePacingFollowTheRepeatCounters) {
    const struct Case {
        const char* name;
        int adsEnabled, repeatPlay, repeatWin, repeatDie;
        std::vector<Moment> moments;
    } cases[] = {
        {"repeat play 3: the third race, won or lost",
         1,
         3,
         0,
         0,
         {{false, false}, {true, false}, {true, true}, {false, false}, {false, false}, {false, true}}},
        {"repeat play 3, a loss third", 1, 3, 0, 0, {{false, false}, {true, false}, {false, true}}},
        {"repeat win 2: every second win, never a loss",
         1,
         0,
         2,
         0,
         {{true, false}, {true, true}, {false, false}, {false, false}, {true, false}, {true, true}}},
        {"repeat die 2", 1, 0, 0, 2, {{false, false}, {false, true}, {true, false}, {false, false}, {false, true}}},
        {"play before win", 1, 2, 3, 0, {{true, false}, {true, true}, {true, true}, {true, true}}},
        {"negative repeats count as their size", 1, 0, -1, -2, {{true, true}, {false, false}, {false, true}}},
        {"ads off", 0, 1, 1, 1, {{true, false}, {false, false}, {true, false}}},
        {"ads switched off", -1, 1, 1, 1, {{true, false}, {false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row starts the counters at zero; otherwise the races of one row
        // would shift the rhythm of the next.
        KeloAdsManager* fresh = world.MakeManager();
        world.events.entries.clear();
        SettingsOf(*fresh).adsEnabled = c.adsEnabled;
        SettingsOf(*fresh).adRepeatPlay = c.repeatPlay;
        SettingsOf(*fresh).adRepeatWin = c.repeatWin;
        SettingsOf(*fresh).adRepeatDie = c.repeatDie;
        world.StartAds();
        // Ads are loaded even in the rows with ads off, so a missing ad there is a result of the
        // switch and not of an empty stock.
        ASSERT_TRUE(fresh->IsInterstitialAdAvailableToShow());
        int wins = 0, losses = 0;
        for (size_t i = 0; i < c.moments.size(); ++i) {
            SCOPED_TRACE("moment " + std::to_string(i + 1));
            const Moment& mo = c.moments[i];
            if (mo.win)
                fresh->OnWin(1, 1), ++wins;
            else
                fresh->OnDie(1, 1), ++losses;
            world.Steps(6);
            // Each race gives exactly one event, with or without an ad. The ASSERT also protects
            // back() on the next line.
            ASSERT_EQ(events().size(), i + 1);
            EXPECT_EQ(events().back(), (Entry{mo.win ? EventType::ON_WIN : EventType::ON_DIE, mo.adShown}));
            // Without a loaded ad the next race would report false for the wrong reason and hide a
            // pacing error.
            ASSERT_TRUE(fresh->IsInterstitialAdAvailableToShow()) << "the next one is loaded";
        }
        // Counters move only while the switch is exactly 1; with 0 or -1 they stay at 0, so races
        // run with ads off do not bring the next ad closer.
        EXPECT_EQ(PacingOf(*fresh).countOnWin, c.adsEnabled == 1 ? wins : 0);
        EXPECT_EQ(PacingOf(*fresh).countOnDie, c.adsEnabled == 1 ? losses : 0);
    }
    world.MakeManager();
    EXPECT_TRUE(world.log.Contains("Kelo-Ads onWin Called"));
    EXPECT_TRUE(world.log.Contains("Kelo-Ads OnDie Called"));
}

TEST_F(KeloAdsPacingTest, AMomentWithNoAdLoadedIsReportedAtOnceWithFalse) {
    // A fill rate of 0 makes the load fail, so the pacing asks for an ad on this win but none is
    // held. The win is counted all the same.
    world.network->SetFillRate(AdFormat::Interstitial, 0);
    SettingsOf(m()).adRepeatWin = 1;
    world.StartAds();
    m().OnWin(1, 1);
    world.Steps(2);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_WIN, false}}));
    EXPECT_EQ(PacingOf(m()).countOnWin, 1);
}

TEST_F(KeloAdsPacingTest, NoAdGreetsTheFirstStartTheSecondStartGetsOne) {
    SettingsOf(m()).showInterstitialOnFirstLaunch = 0;
    // Initialize() counts the launch, and the launch decision reads that count, so it has to come
    // before OnLoaded().
    m().Initialize(false, nullptr);
    ASSERT_EQ(PacingOf(m()).launchCount, 1);
    world.StartAds();
    m().OnLoaded();
    world.Steps(3);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, false}}));
    // The first start stores a 1 under this key, which is what lets the second start show an ad.
    EXPECT_EQ(CleanInstall::Prefs()->getInt("show_interstitial_on_first", -1), 1);
    EXPECT_TRUE(world.log.Contains("ShowAdsOnLaunch - _showInterstitialOnFirstLaunch: 0 _launchCount: 1"));

    // The second start: the cache says 1, an interstitial is loaded and launch ads are on.
    CleanInstall::Restart();
    KeloAdsManager* second = world.MakeManager();
    world.events.entries.clear();
    second->Initialize(false, nullptr);
    EXPECT_EQ(PacingOf(*second).launchCount, 2);
    EXPECT_EQ(SettingsOf(*second).showInterstitialOnFirstLaunch, 1);
    SettingsOf(*second).adsEnabled = 0; // the launch decision does not look at the ads switch
    world.StartAds();
    second->OnLoaded();
    world.Steps(6);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, true}}));
    EXPECT_EQ(PacingOf(*second).adsOnLaunchShowed, 1);

    // Asked again in the same run: reported at once, without an ad.
    const int loads = world.network->LoadRequests(AdFormat::Interstitial);
    ASSERT_TRUE(second->IsInterstitialAdAvailableToShow());
    second->OnLoaded();
    world.Steps(2);
    EXPECT_EQ(events().back(), (Entry{EventType::ON_LOADED, false}));
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Interstitial), loads) << "no second launch ad was shown";
    EXPECT_TRUE(second->IsInterstitialAdAvailableToShow());
}

TEST_F(KeloAdsPacingTest, LaunchAdsOffReportsWithoutAnAd) {
    // Any count above 1 gets past the first-launch rule, which leaves the launch switch as the
    // reason for the false.
    PacingOf(m()).launchCount = 3;
    SettingsOf(m()).adEnabledOnLaunch = 0;
    world.StartAds();
    m().OnLoaded();
    world.Steps(3);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, false}}));
}

// The network loads on its own threads in real time: while the launch waits for the load, the
// manager says it waits on the network, so a run with a fixed frame time keeps to real time then
// (or its clock would run past a load that was about to come).
TEST_F(KeloAdsPacingTest, ALaunchAdThatNeverLoadsIsGivenUpAfter30SecondsOfRealTime) {
    world.network->SetFillRate(AdFormat::Interstitial, 0);
    // As a second launch the manager wants an ad, so it waits for one; a first launch could be
    // answered without waiting.
    PacingOf(m()).launchCount = 2;
    world.StartAds();
    engine::Time::setTimeScale(0.00001f); // the launch is not held by a frozen clock either
    m().OnLoaded();
    // Nothing is reported at 29.5 s and the answer false is there at 30.5 s. The waiting flag must
    // fall together with the routine, or the clock would stay tied to real time after the launch
    // has gone on.
    world.Run(29.5);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(PacingOf(m()).loadedRoutine);
    EXPECT_TRUE(m().AwaitingAdNetwork());
    world.Run(1);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, false}}));
    EXPECT_FALSE(PacingOf(m()).loadedRoutine);
    EXPECT_FALSE(m().AwaitingAdNetwork());
    engine::Time::setTimeScale(1);
}

TEST_F(KeloAdsPacingTest, ALaunchAdWaitsForTheNetworkStartAndThenForItsLoad) {
    // The delay keeps the ad from being ready when the network starts, so the launch passes
    // through both waits in turn.
    world.network->SetLatency(0.2);
    PacingOf(m()).launchCount = 2;
    m().OnLoaded(); // before the network has even started
    world.Steps(3);
    EXPECT_TRUE(events().empty());
    world.StartAds();
    world.Run(1, 0.1f);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, true}}));
}

TEST_F(KeloAdsPacingTest, ANetworkThatNeverStartsDoesNotHoldTheLaunch) {
    // The network is started but never says so, which leaves the launch in its first wait, the one
    // for the network and not for a load.
    world.network->SetStartReports(false);
    PacingOf(m()).launchCount = 2;
    world.StartAds();
    m().OnLoaded();
    // The limit is read from the configuration, so the check follows a changed value: nothing half
    // a second before it, the answer false half a second after.
    world.Run(KeloAdsManager::Config().launchStartupWaitSeconds - 0.5);
    EXPECT_TRUE(events().empty());
    world.Run(1);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_LOADED, false}}));
    EXPECT_TRUE(world.log.Contains("the ad network has not started"));
}

// EnterInGame() sets canShowBanner to 0, and ShowBanner() obeys that flag. This is why a call made
// during the race leaves showingBanner at 0, and why ExitInGame() has to bring the banner back
// itself.
TEST_F(KeloAdsPacingTest, TheBannerLeavesRacesAndComesBack) {
    Started();
    auto* strip = engine::FindObjectOfType<platform::AdBannerStrip>(false);
    ASSERT_NE(strip, nullptr);
    m().ShowBanner();
    world.Step();
    EXPECT_TRUE(m().IsBannerShowing());
    EXPECT_TRUE(strip->shown());

    m().EnterInGame();
    world.Step();
    EXPECT_FALSE(Hook::Banner(m())->IsVisible());
    EXPECT_FALSE(strip->shown());
    EXPECT_EQ(SettingsOf(m()).canShowBanner, 0);
    m().ShowBanner(); // during the race it stays away
    world.Step();
    EXPECT_FALSE(Hook::Banner(m())->IsVisible());
    EXPECT_EQ(SettingsOf(m()).showingBanner, 0);
    m().ExitInGame();
    world.Step();
    EXPECT_TRUE(Hook::Banner(m())->IsVisible());
    EXPECT_TRUE(strip->shown());
    EXPECT_EQ(SettingsOf(m()).showingBanner, 1);

    // Banners allowed in races: entering one changes nothing.
    SettingsOf(m()).showBannerInGame = 1;
    m().EnterInGame();
    world.Step();
    EXPECT_TRUE(Hook::Banner(m())->IsVisible());
    EXPECT_EQ(SettingsOf(m()).canShowBanner, 1);
}

TEST_F(KeloAdsPacingTest, TheAdsSwitchHidesTheBannerForTheRun) {
    Started();
    m().SetAdsEnabled(false);
    // Switching off stores -1 and not the 0 that the settings use; both count as off, and
    // switching on stores 1.
    EXPECT_EQ(SettingsOf(m()).adsEnabled, -1);
    EXPECT_FALSE(m().IsAdsEnabled());
    m().ShowBanner();
    world.Step();
    EXPECT_FALSE(Hook::Banner(m())->IsVisible());
    EXPECT_FALSE(m().IsBannerShowing());
    m().SetAdsEnabled(true);
    EXPECT_EQ(SettingsOf(m()).adsEnabled, 1);
    m().ShowBanner();
    world.Step();
    EXPECT_TRUE(Hook::Banner(m())->IsVisible());
    // The banner switch of the settings keeps it away too.
    SettingsOf(m()).showBanner = 0;
    m().ShowBanner();
    EXPECT_FALSE(Hook::Banner(m())->IsVisible());
    EXPECT_EQ(SettingsOf(m()).showingBanner, 0);
}

TEST_F(KeloAdsPacingTest, WithAdsOffNoBannerShowsEvenOnceLoaded) {
    // Off by the settings (the server's "enable_ads" 0) before the network starts.
    SettingsOf(m()).adsEnabled = 0;
    Started();
    ASSERT_NE(Hook::Banner(m()), nullptr);
    world.Steps(3);
    EXPECT_FALSE(Hook::Banner(m())->IsVisible()) << "a loaded banner shows itself unless hidden";
    EXPECT_FALSE(m().BannerOnScreen());
    m().ShowBanner();
    m().ExitInGame();
    world.Step();
    EXPECT_FALSE(m().BannerOnScreen());
    EXPECT_FALSE(m().IsBannerShowing());

    // Switched on for the run: the banner comes; off again: it goes, and ShowBanner keeps it away.
    m().SetAdsEnabled(true);
    EXPECT_TRUE(m().BannerOnScreen());
    EXPECT_TRUE(m().IsBannerShowing());
    // Writing the field by itself leaves the banner on the screen, unlike SetAdsEnabled(); the
    // next ShowBanner() call does the hiding.
    SettingsOf(m()).adsEnabled = 0;
    m().ShowBanner();
    EXPECT_FALSE(m().BannerOnScreen()) << "ShowBanner with ads off hides what is on the screen";
    EXPECT_EQ(SettingsOf(m()).showingBanner, 0);
}

TEST_F(KeloAdsPacingTest, ABannerThatLoadsDuringARaceStaysHiddenUntilTheRaceIsLeft) {
    // The race is entered before a banner exists, so the state must be remembered and applied when
    // the load completes.
    m().EnterInGame();
    Started();
    world.Steps(3);
    EXPECT_FALSE(m().BannerOnScreen());
    m().ExitInGame();
    EXPECT_TRUE(m().BannerOnScreen());
    EXPECT_TRUE(m().IsBannerShowing());
}

TEST_F(KeloAdsPacingTest, ARewardedVideoWatchedToTheEndPaysOnTheMainThread) {
    Started();
    const std::thread::id main = std::this_thread::get_id();
    // A vector and not a single flag, so a callback that ran twice would fail the comparison.
    std::vector<bool> told;
    std::thread::id toldOn;
    m().ShowVideoReward([&](bool earned) {
        told.push_back(earned);
        toldOn = std::this_thread::get_id();
    });
    world.Steps(8);
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(toldOn, main);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_REWARDED, true}}));
    EXPECT_EQ(world.events.arrivals.back().thread, main);
    // The network's own thread is a different one, so the two checks above show that both the
    // callback and the event were handed over to the main thread.
    EXPECT_NE(world.network->CallbackThreadId(), main);
    EXPECT_FALSE(PacingOf(m()).completedVideo) << "cleared by the report";
    EXPECT_EQ(world.network->LoadRequests(AdFormat::Rewarded), 2) << "the next video is loading";
}

TEST_F(KeloAdsPacingTest, ARewardedAdClosedBeforeItsRewardReportsNotEarned) {
    world.network->SetCountdowns(0, 10);
    // Without this the card would close by itself instead of waiting for PressClose().
    world.network->SetAutoClose(false);
    Started();
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        SCOPED_TRACE(platform::AdFormatName(format));
        world.events.entries.clear();
        std::vector<bool> told;
        // The callback writes into a vector of this loop pass, so the ad has to be closed and
        // reported before the pass ends.
        const auto tell = [&](bool earned) { told.push_back(earned); };
        if (format == AdFormat::Rewarded)
            m().ShowVideoReward(tell);
        else
            m().ShowInterstitialReward(tell);
        world.Steps(3);
        platform::AdOverlay* card = platform::AdOverlay::Current();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->canClose()) << "a video can be left at any time";
        EXPECT_TRUE(told.empty()) << "nothing before it closes";
        // Closed after three frames, before the reward is due, so both the callback and the event
        // must say false.
        card->PressClose();
        world.Steps(6);
        EXPECT_EQ(told, (std::vector<bool>{false}));
        const EventType moment =
            format == AdFormat::Rewarded ? EventType::ON_REWARDED : EventType::ON_REWARDINTERSTITIAL;
        EXPECT_EQ(events(), (std::vector<Entry>{{moment, false}}));
        EXPECT_EQ(world.network->LoadRequests(format), 2) << "the next one is loading";
    }
    EXPECT_TRUE(m().IsRewardedAdAvailableToShow());
}

TEST_F(KeloAdsPacingTest, NoRewardedAdHeldTellsTheCallerFalse) {
    world.network->SetFillRate(AdFormat::Rewarded, 0);
    world.network->SetFillRate(AdFormat::RewardedInterstitial, 0);
    world.StartAds();
    std::vector<bool> told;
    // The callback is answered inside the call, while the event is posted and needs a frame.
    // ShowRewardedAd() takes no callback, which is why three events stand against two answers
    // below.
    m().ShowVideoReward([&](bool v) { told.push_back(v); });
    EXPECT_EQ(told, (std::vector<bool>{false})) << "at once";
    m().ShowRewardedAd("");
    m().ShowInterstitialReward([&](bool v) { told.push_back(v); });
    world.Steps(2);
    EXPECT_EQ(told, (std::vector<bool>{false, false}));
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_REWARDED, false},
                                            {EventType::ON_REWARDED, false},
                                            {EventType::ON_REWARDINTERSTITIAL, false}}));
    // The last ad asked for sets this field, even when there was none to show.
    EXPECT_EQ(PacingOf(m()).currentAdEvent, EventType::ON_REWARDINTERSTITIAL);
}

TEST_F(KeloAdsPacingTest, ARewardedInterstitialPaysWhenWatched) {
    Started();
    bool earned = false;
    m().ShowInterstitialReward([&](bool v) { earned = v; });
    world.Steps(8);
    EXPECT_TRUE(earned);
    EXPECT_EQ(events(), (std::vector<Entry>{{EventType::ON_REWARDINTERSTITIAL, true}}));
    EXPECT_EQ(world.network->LoadRequests(AdFormat::RewardedInterstitial), 2);
    // Without a unit id the kind is not loaded at all.
    SettingsOf(m()).interstitialRewardId.clear();
    // With the id empty the setup returns without a request, so the count stays at the 2 reached
    // above.
    Hook::SetupInterstitialRewardAd(m());
    world.Steps(2);
    EXPECT_EQ(world.network->LoadRequests(AdFormat::RewardedInterstitial), 2);
}

TEST_F(KeloAdsPacingTest, NotifyEventRunsOnTheNextFrameWithTheFlagOfThatMoment) {
    Hook::NotifyEvent(m(), EventType::ON_DIE);
    PacingOf(m()).showedInterstitial = true; // read when the post runs, not when it was made
    EXPECT_TRUE(events().empty());
    const std::uint64_t frame = engine::Time::frameCount();
    // Exactly one frame: the event must carry the number after the one noted above. The flag, set
    // after NotifyEvent(), still reaches it as true and is then cleared, so it cannot leak into
    // the next report.
    world.engine.Frame(1 / 60.f);
    ASSERT_EQ(events(), (std::vector<Entry>{{EventType::ON_DIE, true}}));
    EXPECT_EQ(world.events.arrivals[0].frame, frame + 1);
    EXPECT_FALSE(PacingOf(m()).showedInterstitial);

    // ON_DIE is covered above. Types marked false are still logged but raise no event, so a
    // listener must not wait for one.
    const struct {
        EventType type;
        bool reported;
    } table[] = {{EventType::ON_WIN, true},
                 {EventType::ON_LOADED, true},
                 {EventType::ON_EXIT, true},
                 {EventType::ON_REWARDED, true},
                 {EventType::ON_REWARDINTERSTITIAL, true},
                 {EventType::ON_MORE_GAME, false},
                 {EventType::ON_CUSTOMEVENT, false},
                 {EventType::ON_TIMER, false},
                 {EventType::ON_GETCOINS, false},
                 {EventType::NONE, false}};
    for (const auto& row : table) {
        world.events.entries.clear();
        Hook::NotifyEvent(m(), row.type);
        world.engine.Frame(1 / 60.f);
        EXPECT_EQ(events().size(), row.reported ? 1u : 0u) << Marlo::KeloAds::EventTypeName(row.type);
        EXPECT_TRUE(
            world.log.Contains(std::string("Kelo-Ads NotifyEvent - ") + Marlo::KeloAds::EventTypeName(row.type)));
    }
}

TEST_F(KeloAdsPacingTest, TheExitDecisionFollowsItsSwitch) {
    Started();
    m().OnApplicationExit();
    world.Steps(3);
    // The field turns 1 although no ad was shown, so it marks that the exit was handled and says
    // nothing about an ad.
    EXPECT_EQ(PacingOf(m()).adShowingOnExit, 1);
    EXPECT_EQ(Last(), (Entry{EventType::ON_EXIT, false}));
    // The second call in the same run is decided anew, so the changed switch takes effect at once.
    SettingsOf(m()).adOnExit = 1;
    m().OnApplicationExit();
    world.Steps(6);
    EXPECT_EQ(Last(), (Entry{EventType::ON_EXIT, true}));
}

// Each call counts one opportunity and then decides. With first 3, frequency 4 and repeats 2,
// calls 3 and 7 answer 1, while call 11 is refused because the first one counts towards the two.
// With repeats 0 the first is still given. A positive answer is the value of the switch, so 2
// gives 2.
TEST_F(KeloAdsPacingTest, TheRatingDecisionCountsOpportunities) {
    const struct Case {
        const char* name;
        int enabled, first, frequency, repeats, alreadyRated, shouldRepeat;
        std::vector<int> answers;
    } cases[] = {
        {"first at 3, every 4, twice", 1, 3, 4, 2, 0, 0, {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"once per run", 1, 3, 4, 1, 0, 0, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a positive answer is the switch's value", 2, 1, 1, 5, 0, 0, {2, 2, 2}},
        {"frequency 0: only the first", 1, 2, 0, 5, 0, 0, {0, 1, 0, 0, 0}},
        {"no repeats: only the first", 1, 1, 1, 0, 0, 0, {1, 0, 0, 0}},
        {"rated already: only the first", 1, 1, 1, 5, 1, 0, {1, 0, 0}},
        {"rated but asked to repeat", 1, 1, 1, 5, 1, 1, {1, 1, 1}},
        {"off", 0, 0, 4, 2, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CleanInstall::Restart();
        // The row with rating off writes nothing, so without this reset it would find the stored
        // count of the row before it, 3, where 0 is expected.
        CleanInstall::Prefs()->edit().putInt("rate_counter", 0).apply();
        KeloAdsManager* fresh = world.MakeManager();
        SettingsOf(*fresh).rateEnabled = c.enabled;
        SettingsOf(*fresh).firstRate = c.first;
        SettingsOf(*fresh).rateSessionFrequency = c.frequency;
        SettingsOf(*fresh).rateSessionRepeats = c.repeats;
        SettingsOf(*fresh).alreadyRated = c.alreadyRated;
        SettingsOf(*fresh).shouldRepeatRate = c.shouldRepeat;
        std::vector<int> answers;
        for (size_t i = 0; i < c.answers.size(); ++i) answers.push_back(fresh->IsRateAvailable());
        EXPECT_EQ(answers, c.answers);
        // While rating is off the calls are not counted, so switching it on later starts from the
        // beginning.
        EXPECT_EQ(SettingsOf(*fresh).rateCounter, c.enabled ? static_cast<int>(c.answers.size()) : 0);
        CleanInstall::Restart();
        EXPECT_EQ(CleanInstall::Prefs()->getInt("rate_counter", -1), SettingsOf(*fresh).rateCounter)
            << "kept across runs";
    }
    EXPECT_TRUE(world.log.Contains("Kelo-Ads IsRateAvailable() - _rateSessionFrequency: 4 "));
    EXPECT_TRUE(world.log.Contains("Kelo-Ads IsRateAvailable() - TRUE"));
    EXPECT_TRUE(world.log.Contains("Kelo-Ads IsRateAvailable() - FALSE"));
}

// From INT_MIN to INT_MAX the distance is 4294967295, which a 32-bit int cannot hold; it would
// wrap to -1. Divided by 7 it leaves 3, so the right answer is no. Both the rating counter and the
// launch count must stay at INT_MAX, since one more would overflow a signed int, which is
// undefined in C++.
TEST_F(KeloAdsPacingTest, ACounterAtTheTopOfTheRangeDoesNotOverflow) {
    SettingsOf(m()).rateEnabled = 1;
    SettingsOf(m()).rateCounter = INT_MAX;
    SettingsOf(m()).firstRate = INT_MIN;
    SettingsOf(m()).rateSessionFrequency = 7; // the distance, 2^32 - 1, is no multiple of 7
    SettingsOf(m()).rateSessionRepeats = 9;
    EXPECT_EQ(m().IsRateAvailable(), 0);
    EXPECT_EQ(SettingsOf(m()).rateCounter, INT_MAX);
    CleanInstall::Prefs()->edit().putInt("launch_count", INT_MAX).apply();
    EXPECT_EQ(ExchangeOf(m()).RegisterLauncher(CleanInstall::Prefs()), INT_MAX);
}

TEST_F(KeloAdsPacingTest, ShareReportsTheOutcomeOfTheShareSheet) {
    m().Share("Tarnway", "Beat my score!", "https://tarnway.example/app");
    EXPECT_TRUE(world.log.Contains("Kelo-Ads Share result: NotShared, selected app: ")) << "no video when headless";

    // Answers inside the call itself, so the log line can be checked without stepping a frame, and
    // keeps its arguments to show that they arrive in order.
    struct Sheet : platform::IShareSheet {
        std::vector<std::string> got;
        void Share(const std::string& s, const std::string& t, const std::string& u, Done done) override {
            got = {s, t, u};
            done(ShareResult::Shared, "Mail");
        }
    };
    // Shared ownership lets the test read what the sheet received after the manager has been given
    // it.
    auto sheet = std::make_shared<Sheet>();
    m().SetShareSheet(sheet);
    m().Share("Tarnway", "Beat my score!", "https://tarnway.example/app");
    EXPECT_EQ(sheet->got, (std::vector<std::string>{"Tarnway", "Beat my score!", "https://tarnway.example/app"}));
    EXPECT_TRUE(world.log.Contains("Kelo-Ads Share result: Shared, selected app: Mail"));
}

} // namespace
