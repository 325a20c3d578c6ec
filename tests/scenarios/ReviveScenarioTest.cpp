// The revive offer in a real race scene, headless: the race runs out of health, the offer comes 3 s
// later, and the player pays, watches a video (the editor platform's test settings decide whether one
// is available and whether it pays out), declines or presses back. Touches reach the buttons by rays
// through the "GUI Camera", as on a phone.
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "hud/GUIController.h"
#include "hud/GuiRevive.h"
#include "platform/AdOverlay.h"
#include "menus/EffectButton.h"
#include "menus/GuiRay.h"
#include "race/Common.h"
#include "scenarios/RaceScene.h"
#include "vehicles/IACarController.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <SDL2/SDL_video.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using racetest::kFrame;

namespace {

class ReviveScenario : public racetest::RaceScene {
protected:
    // Needs a loaded race scene: the result of Find is used without a null check.
    GUIController* Gui() const { return GameObject::Find("GUI Camera")->GetComponent<GUIController>(); }
    GameObject* Panel() const { return Gui()->_guiRevive.get(); }
    // A panel already queued for destruction counts as no offer, so a dismissed offer reads as
    // null even while _guiRevive still points to it.
    GuiRevive* Offer() const {
        GameObject* p = Panel();
        return p && !p->destroyQueued() ? p->GetComponent<GuiRevive>() : nullptr;
    }
    bool EndScreenShown() const { return static_cast<bool>(Gui()->_guiEndGame); }
    engine::InputSystem& Input() { return *engine.Get<engine::InputSystem>(); }

    // A one-way race in play, with `coins` in the store and a rewarded video available or not.
    void StartRace(float coins, bool video) {
        // Coins and video availability are set before Load, because Load already runs the first
        // frame of the race.
        store().SetCoins(coins);
        EditorPlatform::Test().rewardedAvailable = video;
        ASSERT_NE(Load(), nullptr);
        // RunUntil gives up with -1 after 1200 frames, 20 s of game time, so a race that never
        // starts fails here instead of hanging.
        ASSERT_GE(RunUntil(eGameState::play), 0);
        Frames(30);
    }
    // Health runs out; returns the frames from the revive state to the offer (or -1 when none came).
    int RunOutAndWaitForOffer() {
        // Health is written directly, and the race reacts to it in the next frame. That frame is
        // not part of the returned count.
        game->_healt = 0;
        engine.Frame(kFrame);
        EXPECT_EQ(game->getGameState(), eGameState::revive);
        // 300 frames are 5 s, well past the 3 s delay, so a late offer is still found and its
        // wrong time reported by the caller.
        for (int i = 0; i < 300; ++i) {
            if (Panel()) {
                // The panel exists one frame before its GuiRevive has started. This extra frame
                // makes the buttons' state readable and is left out of the count.
                engine.Frame(kFrame); // the offer starts
                return i;
            }
            engine.Frame(kFrame);
        }
        return -1;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so tests that go on to
    // use the offer check Offer() themselves.
    void OfferWith(float coins, bool video) {
        StartRace(coins, video);
        const int frames = RunOutAndWaitForOffer();
        ASSERT_GE(frames, 0) << "no revive offer";
        // 0.05 s allows three frames either way: a 3 s delay passes from 177 to 183 frames.
        EXPECT_NEAR(frames * kFrame, GUIController::cRevivePanelDelay, 0.05f);
    }

    GameObject* Button(const std::string& name) const {
        GameObject* panel = Panel();
        if (!panel) return nullptr;
        for (auto* box : panel->GetComponentsInChildren<engine::BoxCollider>())
            if (box->gameObject().name() == name) return &box->gameObject();
        return nullptr;
    }
    bool Usable(const std::string& name) const {
        GameObject* b = Button(name);
        return b && b->GetComponent<EffectButton>()->getBtnEnable();
    }
    void Tap(const std::string& name) {
        GameObject* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        const Vector3 p =
            GuiRay::FindGuiCamera()->WorldToScreenPoint(b->GetComponent<engine::BoxCollider>()->worldCenter());
        Input().InjectTouch(1, engine::TouchPhase::Began, {p.x, p.y});
        engine.Frame(kFrame);
        Input().InjectTouchUp(1);
        engine.Frame(kFrame);
    }
    void Key(engine::KeyCode key) {
        Input().InjectKey(key, true);
        engine.Frame(kFrame);
        Input().InjectKey(key, false);
        engine.Frame(kFrame);
    }
    std::string SavedCoinStock() {
        SavesWritten();
        const auto file = store().SaveFileLocation();
        if (!file) return "no save file location";
        std::ifstream in(*file);
        if (!in) return "no save file";
        return nlohmann::json::parse(in)["Currencies"]["coin"]["Stock"].get<std::string>();
    }
    // Puts the first `n` pool cars on the road ahead of the player.
    void TrafficAhead(int n) {
        const float z = game->getPlayerCar()->transform().position().z;
        for (int i = 0; i < n && i < game->_iaCarsPool->size(); ++i) {
            IACarController* car = game->_iaCarsPool->controller(i);
            car->_isActive = true;
            car->init();
            car->transform().setPosition(Vector3(2 + (i % 4) * 4.25f, 0.2f, z + 20 + i * 12.f));
            car->setNumeroCarril(1 + i % 4);
        }
    }
    // The race after a revive: begin, the countdown, then play with full health.
    void ExpectRevived(float scoreBefore) {
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_FALSE(EndScreenShown());
        EXPECT_FLOAT_EQ(game->_healt, game->MaxHealth);
        EXPECT_GE(game->_timer, game->InitialTime);
        EXPECT_FLOAT_EQ(game->_score, scoreBefore);
        EXPECT_EQ(game->getIACarsActive(), 0);
        EXPECT_GE(RunUntil(eGameState::play), 0) << "the countdown runs again";
        EXPECT_TRUE(static_cast<bool>(Gui()->_guiInGame));
    }
    void ExpectEndedAtOnce() {
        EXPECT_EQ(game->getGameState(), eGameState::end);
        EXPECT_TRUE(EndScreenShown()) << "the end screen comes at once, not after the end state's delay";
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_FALSE(Gui()->IsInvoking("llamarEnd"));
    }
};

TEST_F(ReviveScenario, ExactlyTheRevivePriceAndNoVideoPaysWithCoinsAndSavesTheStore) {
    // Exactly the price is the edge case: the coin button must be on at equality, and paying must
    // leave 0.
    OfferWith(static_cast<float>(Common::revive_coins), false);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_TRUE(Usable("btn_reviveCoins_yes"));
    EXPECT_FALSE(Usable("btn_reviveVideo_yes"));

    Tap("btn_reviveVideo_yes"); // switched off: nothing happens
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(game->getGameState(), eGameState::revive);

    // Traffic is put on the road first, so that the zero count in ExpectRevived proves the revive
    // cleared it.
    TrafficAhead(6);
    ASSERT_GT(game->getIACarsActive(), 0);
    const float score = game->_score;
    Tap("btn_reviveCoins_yes");
    EXPECT_FLOAT_EQ(store().Coins(), 0.f);
    EXPECT_EQ(SavedCoinStock(), "0");
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    ExpectRevived(score);
}

TEST_F(ReviveScenario, OnePriceShortWithAVideoTheCoinButtonIgnoresTouchesAndARewardedVideoRevives) {
    // One coin below the price, the other side of the edge: the coin way must be off.
    OfferWith(static_cast<float>(Common::revive_coins - 1), true);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_FALSE(Usable("btn_reviveCoins_yes"));
    EXPECT_TRUE(Usable("btn_reviveVideo_yes"));

    Tap("btn_reviveCoins_yes");
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(game->getGameState(), eGameState::revive);
    EXPECT_FLOAT_EQ(store().Coins(), Common::revive_coins - 1.f);

    // Must be set before the tap, because the test video starts and finishes within the two frames
    // that Tap runs.
    EditorPlatform::Test().rewardEarned = true;
    const float score = game->_score;
    Tap("btn_reviveVideo_yes");
    EXPECT_FALSE(game->viendoVideo);
    EXPECT_FLOAT_EQ(store().Coins(), Common::revive_coins - 1.f) << "a video revive costs nothing";
    ExpectRevived(score);
}

// The reward is reported as the video ends, while its card still stands: the race waits behind the
// card, and the key that closes the card does not pause the race that comes back.
TEST_F(ReviveScenario, ARewardEarnedBehindTheCardRevivesOnlyOnceTheCardIsGone) {
    OfferWith(0, true);
    GuiRevive* offer = Offer();
    ASSERT_NE(offer, nullptr);
    const float score = game->_score;
    platform::AdOverlay::Options video;
    video.format = platform::AdFormat::Rewarded;
    video.countdownSeconds = 0.5f;
    video.onCompleted = [offer] { offer->OnAdClose(Placements::AdRewarded, true); };
    platform::AdOverlay::Open(video);
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame); // the video ends; "Reward earned" stays up
    ASSERT_TRUE(platform::AdOverlay::IsOpen());
    EXPECT_EQ(platform::AdOverlay::Current()->countdownText(), "Reward earned");
    EXPECT_EQ(game->getGameState(), eGameState::revive) << "nothing runs behind the card";
    EXPECT_FALSE(Gui()->_guiInGame);

    Key(engine::KeyCode::Escape); // closes the card, and only the card
    EXPECT_FALSE(platform::AdOverlay::IsOpen());
    EXPECT_NE(game->getGameState(), eGameState::pause);
    ExpectRevived(score);
    EXPECT_EQ(game->getGameState(), eGameState::play);
    EXPECT_FALSE(GameObject::Find("GuiInGameOptions")) << "the closing key paused the race";
}

TEST_F(ReviveScenario, AVideoClosedWithoutItsRewardEndsTheRaceAtOnce) {
    OfferWith(0, true);
    EditorPlatform::Test().rewardEarned = false;
    Tap("btn_reviveVideo_yes");
    ExpectEndedAtOnce();
    EXPECT_FALSE(game->viendoVideo) << "no video plays any more: the next race must pause in the background";
}

TEST_F(ReviveScenario, AnOfferThatCannotBePaidWhenItOpensDeclinesItselfAndTheEndScreenShowsAtOnce) {
    // A video was there when the race ran out, and is gone when the offer opens.
    StartRace(static_cast<float>(Common::revive_coins - 1), true);
    // Done by hand instead of with RunOutAndWaitForOffer, because the video has to vanish between
    // the revive state and the opening of the offer.
    game->_healt = 0;
    engine.Frame(kFrame);
    ASSERT_EQ(game->getGameState(), eGameState::revive);
    EditorPlatform::Test().rewardedAvailable = false;
    int frames = 0;
    // The limit of 600 frames, 10 s, also covers the 3 s offer delay plus the end state's 4 s, so
    // a wrongly delayed end screen shows up as a wrong time.
    while (!EndScreenShown() && frames < 600) {
        engine.Frame(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, GUIController::cRevivePanelDelay, 0.1f)
        << "the end screen follows the offer's own delay, without the end state's 4 s";
    ExpectEndedAtOnce();
}

TEST_F(ReviveScenario, TheBackKeyDeclinesWhateverTheOffer) {
    struct Case {
        float coins;
        // The three cases are coins only, video only, and both ways open.
        bool video;
    } cases[] = {{static_cast<float>(Common::revive_coins), false}, {0, true}, {50000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, video " << c.video);
        // Every case loads a new race and sets the coins again, so what the previous race earned
        // does not carry over.
        OfferWith(c.coins, c.video);
        ASSERT_NE(Offer(), nullptr);
        Key(engine::KeyCode::Escape);
        ExpectEndedAtOnce();
        // Nothing paid for a revive; the end screen books the race's own coins on top.
        EXPECT_GE(store().Coins(), c.coins);
    }
}

TEST_F(ReviveScenario, NoThanksEndsTheRaceAndTheOfferComesAgainAfterEachRevive) {
    // Three prices pay for two revives and leave exactly one, so the third offer could still be
    // paid when it is declined.
    OfferWith(3.f * Common::revive_coins, false);
    for (int revive = 1; revive <= 2; ++revive) {
        SCOPED_TRACE(revive);
        Tap("btn_reviveCoins_yes");
        // The countdown has to finish before health can run out again in play.
        ASSERT_GE(RunUntil(eGameState::play), 0);
        ASSERT_GE(RunOutAndWaitForOffer(), 0) << "no limit on revives in one race";
    }
    EXPECT_FLOAT_EQ(store().Coins(), static_cast<float>(Common::revive_coins));
    Tap("btn_revive_no");
    ExpectEndedAtOnce();
}

TEST_F(ReviveScenario, KeysMoveTheFocusOverTheUsableButtonsAndEnterPressesIt) {
    OfferWith(static_cast<float>(Common::revive_coins - 1), true);
    GuiRevive* offer = Offer();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->highlight);
    // The coin button is switched off, so the focus starts on the video and steps to "no thanks".
    EXPECT_EQ(offer->navButtons.size(), 2u);
    EXPECT_TRUE(offer->highlight->activeSelf());
    // A copy of the position, taken before the key press moves the highlight.
    const Vector3 onVideo = offer->highlight->transform().position();
    EXPECT_NEAR(onVideo.x, Button("btn_reviveVideo_yes")->transform().position().x, 1e-3f);
    Key(engine::KeyCode::DownArrow);
    EXPECT_NEAR(offer->highlight->transform().position().y, Button("btn_revive_no")->transform().position().y, 1e-3f);
    Key(engine::KeyCode::Return);
    ExpectEndedAtOnce();
}

// --- Pictures ---

engine::Window* ShotWindow() { return testsupport::ShotWindow(); }

std::filesystem::path ShotDir() {
    const char* dir = std::getenv("TARNWAY_HUD_SHOTS");
    // Unset and empty both fall back to /tmp.
    return dir && *dir ? dir : "/tmp";
}

class ReviveRender : public ReviveScenario {
protected:
    void SetUp() override {
        window = ShotWindow();
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    }
    void TearDown() override {
        if (window) testsupport::SizeWindow(window, 1280, 720);
    }
    // The picture's pixel at a world point of the GUI.
    static const std::uint8_t* Pixel(const std::vector<std::uint8_t>& rgba, int w, int h, const Vector3& world) {
        const Vector3 s = GuiRay::FindGuiCamera()->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
        return &rgba[static_cast<size_t>(y * w + x) * 4];
    }
    Vector3 CentreOf(const std::string& name) const {
        return Button(name)->GetComponent<engine::BoxCollider>()->worldCenter();
    }
    // (r + g + b) / 3 just left of a button's centre: the face, clear of the labels.
    float Brightness(const std::vector<std::uint8_t>& rgba, int w, int h, const std::string& name) const {
        const std::uint8_t* p = Pixel(rgba, w, h, CentreOf(name) + Vector3(-0.05f, 0, 0));
        return (p[0] + p[1] + p[2]) / 3.f;
    }
    // Near a button's lower-left corner, clear of its icon: a saturated face (amber, green) or a grey one.
    float Saturation(const std::vector<std::uint8_t>& rgba, int w, int h, const std::string& name) const {
        const std::uint8_t* p = Pixel(rgba, w, h, CentreOf(name) + Vector3(-2.2f, -0.9f, 0));
        return static_cast<float>(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
    }

    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
};

TEST_F(ReviveRender, BothWaysOpenAndTheCoinWayGreyedOverARace) {
    struct Case {
        const char* name;
        float coins;
        bool coinsUsable;
        int w, h;
    } cases[] = {{"revive_both", 48250, true, 1280, 720},
                 {"revive_coins_off", 9999, false, 1280, 720},
                 {"revive_both_4x3", 48250, true, 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the race loads, so the scene is built for the screen it will be
        // pictured on.
        testsupport::SizeWindow(window, c.w, c.h);
        engine.Frame(kFrame); // the renderer takes the screen size from the window
        ASSERT_EQ(engine::Screen::width(), c.w);
        StartRace(c.coins, true);
        game->_score = 48210;
        ASSERT_GE(RunOutAndWaitForOffer(), 0);
        ASSERT_NE(Offer(), nullptr);
        Frames(3);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        renderer->Screenshot((ShotDir() / (std::string(c.name) + ".png")).string());
        EXPECT_EQ(renderer->stats().glErrors, 0);
        // Coloured faces must exceed 80 and grey ones stay under 40, so a washed-out face between
        // the two fails either way.
        EXPECT_GT(Saturation(rgba, w, h, "btn_reviveVideo_yes"), 80.f) << "the video face is green";
        if (c.coinsUsable)
            EXPECT_GT(Saturation(rgba, w, h, "btn_reviveCoins_yes"), 80.f) << "the coin face is amber";
        else
            EXPECT_LT(Saturation(rgba, w, h, "btn_reviveCoins_yes"), 40.f) << "the coin face is grey";
        // Black has no saturation either and would pass as grey, so the face must also be visibly
        // lit.
        EXPECT_GT(Brightness(rgba, w, h, "btn_reviveCoins_yes"), 40.f);
        Key(engine::KeyCode::Escape);
    }
}

} // namespace
