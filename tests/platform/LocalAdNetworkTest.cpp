/*
 * Exercises a simulated ad network from load to close: requests answered on the network's own
 * thread, full-screen cards with countdowns and rewards, and a banner strip that follows its view.
 * The fixture's callbacks write into a locked inbox while the test thread steps engine frames and
 * calls WaitIdle, so results are read once the network has nothing left to deliver. A last test
 * draws the strip and a card in a hidden window and samples their colours.
 */
#include "platform/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "platform/AdBannerStrip.h"
#include "platform/AdOverlay.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace engine;
using namespace platform;

namespace {

// What came back from the network, and on which thread.
struct Inbox {
    // Guards the three lists, since callbacks add to them on the network's thread while the test
    // thread reads.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::vector<std::shared_ptr<IFullScreenAd>> ads;
    // An event and its thread are added together, so the same index in both lists belongs to one
    // callback. ads grows only when an ad is passed, so its indices do not line up with them.
    void Add(std::string e, std::shared_ptr<IFullScreenAd> ad = nullptr) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
        if (ad) ads.push_back(std::move(ad));
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can compare it while more events
        // arrive.
        return events;
    }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    LocalAdNetworkTest() {
        input = &engine.Add(std::make_unique<InputSystem>(InputSystemOptions{1280, 720, true, false}));
        LocalAdNetwork::Settings s;
        // Short countdowns of 1 and 2 seconds, so that 60 to 130 frames of 1/60 s are enough to
        // run them out.
        s.interstitialSeconds = 1;
        s.rewardedSeconds = 2;
        network = std::make_unique<LocalAdNetwork>(s);
    }
    // The network goes first because its callbacks write to inbox. Left to member order, inbox,
    // declared last, would be destroyed before the network.
    ~LocalAdNetworkTest() override { network.reset(); }

    void Load(AdFormat format) {
        network->Load(format, "unit", AdRequest{}, [this, format](std::shared_ptr<IFullScreenAd> ad, const AdError* e) {
            // The error is read only when there is no ad, so a failed load has to come with a
            // non-null error.
            inbox.Add(ad ? std::string("loaded ") + AdFormatName(format) : "failed " + e->message, ad);
        });
    }
    std::shared_ptr<IFullScreenAd> LoadOne(AdFormat format) {
        Load(format);
        network->WaitIdle();
        std::lock_guard lock(inbox.mutex);
        // Returns the newest ad in the inbox. If this load fails after an earlier one succeeded,
        // the result is that earlier ad, not null.
        return inbox.ads.empty() ? nullptr : inbox.ads.back();
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(dt);
            // Waiting after each frame lets callbacks set off by that frame arrive before the test
            // checks anything.
            network->WaitIdle();
        }
    }
    void Tap(Vector2 at) {
        input->InjectTouch(1, TouchPhase::Began, at);
        Frames(1);
        input->InjectTouchUp(1);
        Frames(1);
    }

    Engine engine;
    InputSystem* input = nullptr;
    std::unique_ptr<LocalAdNetwork> network;
    Inbox inbox;
};

TEST_F(LocalAdNetworkTest, TheStartAndEveryLoadAnswerOnTheNetworksOwnThread) {
    network->SetRequestConfiguration({{"test-device"}});
    EXPECT_EQ(network->requestConfiguration().testDeviceIds, (std::vector<std::string>{"test-device"}));
    network->Initialize([this](const std::vector<AdapterStatus>& statuses) {
        for (const auto& s : statuses) inbox.Add("start " + s.name + " " + AdapterStateName(s.state));
    });
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) Load(f);
    network->WaitIdle();
    // The start answers first and the loads follow in the order they were requested, so the whole
    // list can be compared at once.
    EXPECT_EQ(inbox.Events(), (std::vector<std::string>{"start LocalAdNetwork Ready", "loaded Interstitial",
                                                        "loaded Rewarded", "loaded RewardedInterstitial"}));
    for (std::thread::id id : inbox.threads) {
        EXPECT_EQ(id, network->CallbackThreadId());
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(network->InitializeCalls(), 1);
    EXPECT_EQ(network->LoadRequests(AdFormat::Rewarded), 1);
    for (const auto& ad : inbox.ads) EXPECT_TRUE(ad->CanShowAd());
}

TEST_F(LocalAdNetworkTest, FillRateFailuresAndLatencyAreSettable) {
    // At a rate of 0.5 the outcome is fixed, not random: the first request fails, the second
    // fills, and so on in turn. That makes an exact list possible.
    network->SetFillRate(AdFormat::Interstitial, 0.5);
    for (int i = 0; i < 6; ++i) Load(AdFormat::Interstitial);
    network->WaitIdle();
    EXPECT_EQ(inbox.Events(),
              (std::vector<std::string>{"failed No fill.", "loaded Interstitial", "failed No fill.",
                                        "loaded Interstitial", "failed No fill.", "loaded Interstitial"}))
        << "half the requests fill, spread evenly";

    // Cleared without the lock, which is fine right after WaitIdle with no request outstanding.
    // threads is not cleared, so from here its indices no longer match events.
    inbox.events.clear();
    network->SetFillRate(AdFormat::Interstitial, 1);
    // The forced failures come before the fill rate: although the rate is 1, the first two of the
    // three loads fail with this message.
    network->FailNextLoads(AdFormat::Interstitial, 2, "Network error.");
    for (int i = 0; i < 3; ++i) Load(AdFormat::Interstitial);
    network->WaitIdle();
    EXPECT_EQ(inbox.Events(),
              (std::vector<std::string>{"failed Network error.", "failed Network error.", "loaded Interstitial"}));

    inbox.events.clear();
    network->SetLatency(0.3);
    EXPECT_FALSE(network->HasWorkInFlight());
    Load(AdFormat::Rewarded);
    // Read straight after Load, while the 0.3 s latency is still running.
    EXPECT_TRUE(inbox.Events().empty()) << "never inside the call";
    EXPECT_TRUE(network->HasWorkInFlight()) << "the load is on its way, in real time";
    network->WaitIdle();
    EXPECT_EQ(inbox.Events(), (std::vector<std::string>{"loaded Rewarded"}));
    EXPECT_FALSE(network->HasWorkInFlight());

    // A network that hangs in its start never answers.
    network->SetStartReports(false);
    network->Initialize([this](const std::vector<AdapterStatus>&) { inbox.Add("start"); });
    network->WaitIdle();
    // The one event is the rewarded load from before. An answer from this start would make it two.
    EXPECT_EQ(inbox.Events().size(), 1u);
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    auto ad = LoadOne(AdFormat::Interstitial);
    ASSERT_NE(ad, nullptr);
    ad->SetOnAdFullScreenContentClosed([this] { inbox.Add("closed"); });
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an ad is shown once";
    AdOverlay* card = AdOverlay::Current();
    ASSERT_NE(card, nullptr);
    Frames(2);
    EXPECT_FALSE(card->canClose());
    // The countdown text rounds up: after 2 frames, about 0.03 s, some 0.97 s are left and it
    // shows 1.
    EXPECT_EQ(card->countdownText(), "Close in 1");
    const Rect button = card->CloseButtonRect();
    EXPECT_GT(button.width, 10.f);
    EXPECT_GT(button.x, Screen::width() / 2.f) << "top right";
    EXPECT_GT(button.y, Screen::height() / 2.f);
    Tap(button.center());
    EXPECT_TRUE(AdOverlay::IsOpen()) << "the countdown is not over";
    // With the 2 frames above and the 2 inside Tap this makes 64 frames, about 1.07 s, just past
    // the 1 second countdown.
    Frames(60);
    EXPECT_TRUE(card->canClose());
    EXPECT_EQ(card->countdownText(), "");
    // The bottom left corner, far from the button, which was checked to lie in the upper right.
    Tap({10, 10});
    EXPECT_TRUE(AdOverlay::IsOpen()) << "a tap beside the button does nothing";
    Tap(button.center());
    EXPECT_FALSE(AdOverlay::IsOpen());
    EXPECT_EQ(inbox.Events().back(), "closed");
    EXPECT_EQ(inbox.threads.back(), network->CallbackThreadId());
}

TEST_F(LocalAdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    // Atomic because the reward callback counts on the network's thread while the test reads on
    // its own.
    std::atomic<int> rewards{0};
    // Left early, by the back key: closed, no reward.
    auto early = LoadOne(AdFormat::Rewarded);
    early->SetOnAdFullScreenContentClosed([this] { inbox.Add("closed early"); });
    early->Show([&](const Reward&) { ++rewards; });
    Frames(30);
    ASSERT_TRUE(AdOverlay::IsOpen());
    // Unlike an interstitial, a rewarded card can be closed from early on; what leaving costs is
    // the reward. After 30 frames, 0.5 s, 1.5 s remain and the text rounds up to 2.
    EXPECT_TRUE(AdOverlay::Current()->canClose());
    EXPECT_EQ(AdOverlay::Current()->countdownText(), "Reward in 2 s");
    input->InjectKey(KeyCode::Escape, true);
    Frames(1);
    input->InjectKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(AdOverlay::IsOpen());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(inbox.Events().back(), "closed early");

    // Watched: the reward comes when the video ends, the close afterwards. Real time counts, so a
    // frozen game does not stop the video.
    Time::setTimeScale(0);
    auto watched = LoadOne(AdFormat::Rewarded);
    // A plain variable is enough: it is written in the callback and read after Frames has waited
    // for the network.
    std::thread::id rewardThread;
    watched->SetOnAdFullScreenContentClosed([this] { inbox.Add("closed watched"); });
    watched->Show([&](const Reward& r) {
        rewardThread = std::this_thread::get_id();
        inbox.Add("reward " + r.type);
        ++rewards;
    });
    // 130 frames are about 2.17 s, past the 2 second video.
    Frames(130);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardThread, network->CallbackThreadId());
    // Earning the reward does not close the card; it stays up until someone presses close.
    ASSERT_TRUE(AdOverlay::IsOpen());
    EXPECT_EQ(AdOverlay::Current()->countdownText(), "Reward earned");
    AdOverlay::Current()->PressClose();
    Frames(1);
    EXPECT_EQ(inbox.Events().back(), "closed watched");
    // Closing must not pay a second time.
    EXPECT_EQ(rewards, 1);
    Time::setTimeScale(1);
}

TEST_F(LocalAdNetworkTest, CardsCloseByThemselvesWhenNobodyCanPress) {
    network->SetAutoClose(true);
    network->SetCountdowns(0.5f, 0.5f);
    std::atomic<int> rewards{0};
    auto ad = LoadOne(AdFormat::RewardedInterstitial);
    ad->SetOnAdFullScreenContentClosed([this] { inbox.Add("closed"); });
    ad->Show([&](const Reward&) { ++rewards; });
    // No input is sent. 40 frames are about 0.67 s, past the 0.5 s countdown, so the card has to
    // pay and close without help.
    Frames(40);
    EXPECT_FALSE(AdOverlay::IsOpen());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(inbox.Events().back(), "closed");
}

// Show on a destroyed ad opens nothing, and a second Show on a shown ad leaves the same card in
// place instead of opening another.
TEST_F(LocalAdNetworkTest, AShownOrDestroyedAdCannotBeShownAgain) {
    auto ad = LoadOne(AdFormat::Interstitial);
    auto other = LoadOne(AdFormat::Interstitial);
    other->Destroy();
    EXPECT_FALSE(other->CanShowAd());
    other->Show();
    EXPECT_FALSE(AdOverlay::IsOpen());
    ad->Show();
    AdOverlay* first = AdOverlay::Current();
    ad->Show();
    EXPECT_EQ(AdOverlay::Current(), first);
}

TEST_F(LocalAdNetworkTest, TheBannerStripFollowsItsView) {
    auto view =
        network->CreateBannerView("banner", AdSize::CurrentOrientationAnchoredAdaptive(1280, 720), AdPosition::Top);
    EXPECT_EQ(network->LastBannerView(), view);
    bool loaded = false;
    view->SetOnBannerAdLoaded([&] { loaded = true; });
    // The strip exists as soon as the view is created, and only its visibility waits for the load.
    auto* strip = FindObjectOfType<AdBannerStrip>(false);
    ASSERT_NE(strip, nullptr);
    Frames(1);
    EXPECT_FALSE(strip->shown()) << "nothing until loaded";
    view->LoadAd(AdRequest{});
    network->WaitIdle();
    EXPECT_TRUE(loaded);
    Frames(1);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(strip->shown());
    const Rect r = strip->ScreenRect();
    // 72 is a tenth of the 720 pixel screen height. The two sizes at the end of this test fit the
    // same share held between 50 and 90: a tenth of 300 would be 30 and gives 50, a tenth of 1600
    // would be 160 and gives 90.
    EXPECT_EQ(r.height, 72.f);
    // Screen y grows upwards, so a strip at the top has its yMax at the screen height.
    EXPECT_EQ(r.yMax(), static_cast<float>(Screen::height())) << "at the top";
    EXPECT_EQ(r.width, static_cast<float>(Screen::width()));
    view->Hide();
    Frames(1);
    EXPECT_FALSE(strip->shown());
    view->Show();
    Frames(1);
    EXPECT_TRUE(strip->shown());
    view->Destroy();
    // Destroying the view also removes its strip object, and the test allows two frames for that.
    Frames(2);
    EXPECT_EQ(FindObjectOfType<AdBannerStrip>(false), nullptr);

    // A banner that does not fill stays away and says why.
    network->SetFillRate(AdFormat::Banner, 0);
    auto empty = network->CreateBannerView("banner", AdSize{}, AdPosition::Top);
    std::string why;
    empty->SetOnBannerAdLoadFailed([&](const AdError& e) { why = e.message; });
    empty->LoadAd(AdRequest{});
    network->WaitIdle();
    EXPECT_EQ(why, "No fill.");
    EXPECT_FALSE(empty->IsVisible());
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(400, 300).height, 50);
    EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(2000, 1600).height, 90);
}

TEST_F(LocalAdNetworkTest, ADestroyedNetworkDropsWhatIsStillQueued) {
    network->SetLatency(30);
    Load(AdFormat::Interstitial);
    // The queued load's callback captures the fixture, so it must not run after this. The
    // destructor's own reset then finds an empty pointer and does nothing.
    network.reset(); // does not wait out the latency
    EXPECT_TRUE(inbox.Events().empty());
}

// Stands outside the fixture because its engine needs a renderer and a real window, and it is
// skipped where no GL context can be made.
TEST(LocalAdNetworkScreenshotTest, TheCardAndTheStripAreOnScreen) {
    Window window;
    WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    if (!window.Open(wo)) TARNWAY_SKIP_WITHOUT_GL() << "no GL context on this machine";
    Engine engine;
    auto& renderer = engine.Add(std::make_unique<Renderer>(&window));
    LocalAdNetwork network;
    auto view = network.CreateBannerView(
        "banner", AdSize::CurrentOrientationAnchoredAdaptive(Screen::width(), Screen::height()), AdPosition::Top);
    view->LoadAd(AdRequest{});
    network.WaitIdle();
    engine.Frame(1 / 60.f);
    renderer.RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    // Captures the buffer and its size by reference, so after the second ReadPixels the same
    // lambda reads the new picture. With w = 1280, pixel (160, 20) starts at byte (20 * 1280 +
    // 160) * 4 = 103040.
    auto pixel = [&](int x, int yFromTop) {
        const size_t i = static_cast<size_t>(yFromTop * w + x) * 4; // rows from the top
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // The strip's blue across the top, nothing of it in the middle.
    if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS")) renderer.Screenshot(std::string(keep) + "/banner.png");
    // 20 rows down is inside the strip, which is at least 50 pixels high.
    auto top = pixel(w / 8, 20);
    // Adds up the differences of the three channels from (24, 92, 168). A total under 30 counts as
    // that blue, which leaves room for small rendering differences.
    EXPECT_LT(std::abs(top[0] - 24) + std::abs(top[1] - 92) + std::abs(top[2] - 168), 30);
    auto middle = pixel(w / 8, h / 2);
    EXPECT_GT(std::abs(middle[0] - 24) + std::abs(middle[1] - 92) + std::abs(middle[2] - 168), 30);

    std::shared_ptr<IFullScreenAd> ad;
    network.Load(AdFormat::Interstitial, "unit", AdRequest{},
                 [&](std::shared_ptr<IFullScreenAd> a, const AdError*) { ad = std::move(a); });
    // ad is filled in on the network's thread, so it may be read only after this wait.
    network.WaitIdle();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    engine.Frame(1 / 60.f);
    renderer.RenderFrame();
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    // The card's blue left of the middle of the window (clear of its texts), the dark backdrop at its edge.
    middle = pixel(w / 2 - 300, h / 2 - 100);
    EXPECT_LT(std::abs(middle[0] - 24) + std::abs(middle[1] - 92) + std::abs(middle[2] - 168), 30);
    auto edge = pixel(4, h / 2);
    // All three channels together stay below 90, an average under 30 each, so the backdrop has to
    // be nearly black here.
    EXPECT_LT(edge[0] + edge[1] + edge[2], 90);
    if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS")) renderer.Screenshot(std::string(keep) + "/house_ad.png");
    view.reset();
}

} // namespace
