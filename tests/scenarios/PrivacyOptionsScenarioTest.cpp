// The ad network's consent form, reached again from the options screen: where that form applies (the
// EEA), a player who answered it at the launch finds a "PRIVACY OPTIONS" entry, changes the answer there,
// and the ad start-up runs again on the new one. The app's own consent status stays as its launch left it.
#include "AdsLibraryScene.h"
#include "startup/PrivacyManager.h"

namespace {

class PrivacyOptionsScenario : public racetest::AdsLibraryScene {
protected:
    // The ads library started as at a launch with the player in `geography`; where a form comes, the
    // player declines personalised ads.
    void Launch(platform::LocalConsentPlatform::Geography geography) {
        platform::LocalAdNetwork::Settings s;
        s.autoClose = true;
        StartAds(s, geography);
        if (consent->FormShowing()) consent->AnswerForm(false);
        Steps(4);
        ASSERT_EQ(network->InitializeCalls(), 1) << "the ad network started";
    }
    bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
};

TEST_F(PrivacyOptionsScenario, AnAnswerGivenInTheConsentFormCanBeChangedFromTheOptions) {
    Launch(platform::LocalConsentPlatform::Geography::EEA);
    if (HasFatalFailure()) return;
    ASSERT_EQ(consent->choice(), platform::LocalConsentPlatform::Choice::Declined);
    Open("SceneOptions");
    EXPECT_FALSE(Shown("btn_gdpr_show")) << "the app's own status is not accepted: no revoke";
    ASSERT_TRUE(Shown("btn_privacy_options"));

    Tap("btn_privacy_options");
    Steps(2);
    ASSERT_TRUE(consent->FormShowing()) << "the form again, whatever the earlier answer";
    ASSERT_TRUE(consent->AnswerForm(true));
    Steps(6);
    EXPECT_EQ(consent->choice(), platform::LocalConsentPlatform::Choice::Accepted);
    EXPECT_TRUE(consent->PersonalizedAdsAllowed());
    EXPECT_EQ(network->InitializeCalls(), 2) << "the ad start-up follows the new answer";
    EXPECT_EQ(network->LoadRequests(platform::AdFormat::Interstitial), 2);
    EXPECT_EQ(Scene(), "SceneOptions");
    PrivacyManager* privacy = PrivacyManager::Instance();
    EXPECT_FALSE(privacy && privacy->IsConsentAccepted()) << "the app's own status stays as it was";

    // The answer is kept: the next launch's form does not ask again.
    consent = std::make_shared<platform::LocalConsentPlatform>();
    EXPECT_EQ(consent->choice(), platform::LocalConsentPlatform::Choice::Accepted);
}

TEST_F(PrivacyOptionsScenario, WhereNoConsentFormAppliesThereIsNoEntry) {
    Launch(platform::LocalConsentPlatform::Geography::NotEEA);
    if (HasFatalFailure()) return;
    Open("SceneOptions");
    EXPECT_FALSE(Shown("btn_privacy_options"));
    EXPECT_TRUE(Shown("btn_privacy_policy"));
}

} // namespace
