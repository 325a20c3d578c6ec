// The loading screen "SceneLoading" run headless as a launch reaches it: the eleven steps one per
// frame behind the label and the bar, the kept template lists and music player, the back key, the
// launch ad's close, and the main menu after it.
#include "ScreenScene.h"

#include "ads/KeloAds.h"
#include "ads/AdsStartup.h"
#include "crosspromo/GUI_SplashCrossPromotion.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "startup/ConsentStartup.h"
#include "startup/LaunchRunLog.h"
#include "startup/Main.h"
#include "world/MusicController.h"
#include "world/PrefabsList.h"

#include <gtest/gtest.h>

namespace {

class LaunchScenario : public racetest::ScreenScene {
protected:
    LaunchScenario() {
        CreateConsentAndRemoteConfigObjects();
        CreateAdsObjects();
    }
    ~LaunchScenario() override { ForgetAdsPlatform(); }
    Main* OpenLoading() {
        engine.LoadSceneNow("SceneLoading");
        return Main::Instance();
    }
};

TEST_F(LaunchScenario, TheElevenStepsRunOnePerFrameBehindTheLabelAndTheBar) {
    Main* main = OpenLoading();
    ASSERT_NE(main, nullptr);
    LaunchRunLog::Reset();
    std::vector<std::string> labels;
    std::vector<float> widths;
    for (int frame = 0; frame < 14 && main->loading; ++frame) {
        Frames(1);
        // The last step's frame also goes on to the menu, which takes the label with its scene.
        labels.push_back(main->text ? main->text->text() : LaunchRunLog::Get().labels.back());
        widths.push_back(main->_progressBar->GetFloat("_Width"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %",
                                                "90 %", "100 %"}));
    ASSERT_EQ(widths.size(), 11u);
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], 0.1f * static_cast<float>(i), 1e-6f);
    EXPECT_EQ(LaunchRunLog::Get().labels, labels) << "each label shown once, in order";
    EXPECT_EQ(main->state, 11);
    // Kept: the template lists the race uses and the music player, children of the loading screen.
    EXPECT_NE(main->transform().Find("PrefabsList"), nullptr);
    EXPECT_EQ(&PrefabsList::Instance()->gameObject(), &main->transform().Find("PrefabsList")->gameObject());
    ASSERT_NE(MusicController::Instance(), nullptr);
    // Mode None (ads on, no splash setting): straight on to the main menu, in the last step's frame.
    EXPECT_EQ(Scene(), "SceneMainMenu");
    Frames(2);
    EXPECT_TRUE(engine::GameObject::Find("MusicSource")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(Main::Instance(), main) << "the loading screen lives on into the menus";
    EXPECT_EQ(MusicController::Instance()->m_audio->clip, MusicController::Instance()->MenuMusic)
        << "the menu music plays from the first menu";
    // A second loading screen gives way to the first.
    engine.LoadSceneNow("SceneLoading");
    Frames(2);
    EXPECT_EQ(Main::Instance(), main);
    EXPECT_EQ(engine::FindObjectsOfType<Main>().size(), 1u);
}

TEST_F(LaunchScenario, BackAfterLoadingWithThePanelHiddenGoesOnAgain) {
    Main* main = OpenLoading();
    Frames(2); // the start routine has chosen the mode
    int goneOn = 0;
    main->_callbackInit = [&] { ++goneOn; };
    for (int i = 0; i < 20 && goneOn == 0; ++i) Frames(1);
    ASSERT_EQ(goneOn, 1) << "loading over, the screen goes on by itself";
    ASSERT_FALSE(main->SplashShown());
    Key(engine::KeyCode::Escape, 1);
    EXPECT_EQ(goneOn, 2);
}

TEST_F(LaunchScenario, OnlyTheLoadPlacementClosedShowsTheLabelAndLoadsTheMenu) {
    Main* main = OpenLoading();
    Frames(2);
    main->_callbackInit = [] {}; // stays on the loading screen
    for (int i = 0; i < 20 && main->loading; ++i) Frames(1);
    Frames(2);
    for (Placements p :
         {Placements::Win, Placements::Lose, Placements::Exit, Placements::AdRewarded, Placements::AdInterstitial}) {
        KeloAds::GetInstance()->CallbackListener(p == Placements::Win          ? "onAdWinClosedResult"
                                                 : p == Placements::Lose       ? "onAdLoseClosedResult"
                                                 : p == Placements::Exit       ? "onAdExitClosedResult"
                                                 : p == Placements::AdRewarded ? "onAdRewardedClosedResult"
                                                                               : "onAdInterstitialClosedResult",
                                                 "true");
    }
    Frames(90);
    EXPECT_EQ(Scene(), "SceneLoading");
    EXPECT_TRUE(main->text->gameObject().activeSelf());
    EXPECT_FALSE(main->_textPostInterstitial->activeSelf());
    // The launch ad closes: the label after it, and the menu a second later.
    KeloAds::GetInstance()->CallbackListener("onAdLoadClosedResult", "true");
    Frames(1);
    EXPECT_FALSE(main->text->gameObject().activeSelf());
    EXPECT_FALSE(main->_progress->activeSelf());
    EXPECT_TRUE(main->_textPostInterstitial->activeSelf());
    Frames(50);
    EXPECT_EQ(Scene(), "SceneLoading");
    Frames(20);
    EXPECT_EQ(Scene(), "SceneMainMenu");
    // From the menus on, a Load report (the banner reports one) loads nothing.
    KeloAds::GetInstance()->CallbackListener("onAdLoadClosedResult", "true");
    Frames(90);
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

} // namespace
