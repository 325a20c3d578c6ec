/*
 * Checks how the consent manager stores the player's answer, reports it and acts on it across
 * launches. Launches::Next stands for an app restart: it drops the engine and rereads the
 * preferences from their file, so a status survives only if it was saved. Tests therefore compare
 * StoredOnDisk, which opens the file separately, along with the callback's answers and the
 * manager's log lines. A PrivacyManager pointer is good only until the following Next or End,
 * since it dies with its engine.
 */
#include "startup/PrivacyManager.h"

#include "ads/KeloAds.h"
#include "engine/core/Time.h"
#include "engine/io/DataPaths.h"
#include "engine/net/UrlOpener.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/PrivacyPolicyPage.h"
#include "platform/RemoteConfigTestSupport.h"
#include "race/RaceTestSupport.h"
#include "services/FirebaseManager.h"
#include "startup/ConsentTestSupport.h"

#include <gtest/gtest.h>

using consenttest::ManagerLines;

namespace {

class PrivacyManagerTest : public ::testing::Test {
protected:
    // One launch's consent request; returns the callback's answers.
    std::vector<bool> RequestAtLaunch(PrivacyManager& m) {
        std::vector<bool> answers;
        // The manager keeps this callback and calls it again from the answer buttons, so it writes
        // to a member that outlives this function. The copy returned holds only what was answered
        // during the request itself.
        m.RequestBegin([this](bool r) { answers_.push_back(r); });
        answers = answers_;
        return answers;
    }

    consenttest::Launches launches;
    LogCapture log;
    // Grows with every answer and is not cleared by RequestAtLaunch; tests that make several
    // requests clear it themselves.
    std::vector<bool> answers_;
};

// The request logs the status it found and then replaces it. With 2 stored, it logs CCPA_accepted,
// answers true and leaves 4 in the file, so a CCPA answer does not outlast the next launch's
// request. Values outside the enumeration, such as 9 and -7, are read as Unknown.
TEST_F(PrivacyManagerTest, EveryStatusButAnAcceptedGDPRBecomesUnnecessaryAtLaunch) {
    struct Case {
        int stored; // -1: never stored (a fresh install)
        int after;
        const char* statusName;
    };
    const Case cases[] = {
        {-1, 4, "Unknown"},    {0, 4, "Unknown"}, {2, 4, "CCPA_accepted"}, {3, 4, "CCPA_not_accepted"},
        {4, 4, "Unnecessary"}, {9, 4, "Unknown"}, {-7, 4, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removes the 4 saved by the previous case; without this the fresh-install case would
        // depend on its place in the table. The new value must be written before Next, which reads
        // the file.
        std::filesystem::remove(launches.PrefsFile());
        if (c.stored != -1) launches.StoreBeforeLaunch(c.stored);
        PrivacyManager* m = launches.Next();
        // Next itself makes the manager log its Awake line, which must not count among the
        // request's lines.
        log.Clear();
        answers_.clear();
        EXPECT_EQ(RequestAtLaunch(*m), std::vector<bool>{true}) << "answered at once";
        EXPECT_EQ(launches.StoredOnDisk(), c.after) << "saved to the file at once";
        EXPECT_EQ(m->GetPrivacyConsentStatus(), PrivacyConsentStatus::Unnecessary);
        EXPECT_EQ(ManagerLines(log), (std::vector<std::string>{
                                         "RequestBegin()",
                                         std::string("PrivacyManager Actual status is: ") + c.statusName,
                                         "PrivacyManager Begin Web Request...",
                                         "ServiceRequest()",
                                         "change Privacy Consent Status: Unnecessary",
                                     }));
    }
}

TEST_F(PrivacyManagerTest, AnAcceptedGDPRConsentSurvivesLaunches) {
    PrivacyManager* m = launches.Next();
    RequestAtLaunch(*m);
    m->OnAcceptGDPRButtonClick();
    // The first true comes from the request, which settled on Unnecessary; the second comes from
    // the button, through the same callback.
    EXPECT_EQ(answers_, (std::vector<bool>{true, true})) << "the stored callback hears the answer too";
    EXPECT_EQ(launches.StoredOnDisk(), 1);

    // The second round shows that the first one left the stored 1 alone, as a request that rewrote
    // it would show up here.
    for (int launch = 0; launch < 2; ++launch) {
        m = launches.Next();
        log.Clear();
        answers_.clear();
        RequestAtLaunch(*m);
        EXPECT_EQ(answers_, std::vector<bool>{true});
        EXPECT_EQ(ManagerLines(log),
                  (std::vector<std::string>{"RequestBegin()", "PrivacyManager User already accept consent"}));
        EXPECT_EQ(launches.StoredOnDisk(), 1);
        EXPECT_TRUE(m->IsGDPRAccepted());
        EXPECT_TRUE(m->IsConsentAccepted());
    }
}

// Each handler runs first without a callback, which must still store the status, and then with
// one. The file is kept between cases, so accepting CCPA starts from a stored 1 and has to
// overwrite it with 2.
TEST_F(PrivacyManagerTest, AnswerHandlersStoreTheStatusAndCallTheStoredCallbackEveryTime) {
    struct Case {
        const char* name;
        void (PrivacyManager::*handler)();
        int stored;
        bool result;
        bool hidesCCPA;
    };
    const Case cases[] = {
        {"accept GDPR", &PrivacyManager::OnAcceptGDPRButtonClick, 1, true, false},
        {"accept CCPA", &PrivacyManager::OnAcceptCCPAButtonClick, 2, true, true},
        {"cancel CCPA", &PrivacyManager::OnCancelCCPAButtonClick, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new launch gives each case a manager that holds no callback from the case before.
        PrivacyManager* m = launches.Next();
        auto* ccpa = engine::GameObject::Create("CCPA");
        m->CCPA = ccpa;
        (m->*c.handler)(); // no request yet: nobody to tell
        EXPECT_EQ(launches.StoredOnDisk(), c.stored);
        std::vector<bool> results;
        m->callback = [&](bool r) { results.push_back(r); };
        (m->*c.handler)();
        (m->*c.handler)();
        EXPECT_EQ(results, (std::vector<bool>{c.result, c.result})) << "the callback is not cleared";
        // The panel starts active, so it stays visible only for the GDPR handler, which leaves it
        // alone.
        EXPECT_EQ(ccpa->activeSelf(), !c.hidesCCPA);
        // Only the next call's lines are wanted. That call also adds a third answer, which is
        // harmless because results has already been compared.
        log.Clear();
        (m->*c.handler)();
        EXPECT_EQ(ManagerLines(log).at(0), std::string("change Privacy Consent Status: ") +
                                               PrivacyConsentStatusName(static_cast<PrivacyConsentStatus>(c.stored)));
    }
}

// Accepted means either of the two acceptances. Unnecessary counts as not accepted here, although
// a launch request that ends in it answers true, so the callback's answer and IsConsentAccepted
// can differ.
TEST_F(PrivacyManagerTest, QuestionsReadTheStoredStatus) {
    struct Case {
        PrivacyConsentStatus status;
        bool accepted, gdpr, ccpa, canceled;
    };
    const Case cases[] = {
        {PrivacyConsentStatus::Unknown, false, false, false, false},
        {PrivacyConsentStatus::GDPR_accepted, true, true, false, false},
        {PrivacyConsentStatus::CCPA_accepted, true, false, true, false},
        {PrivacyConsentStatus::CCPA_not_accepted, false, false, false, true},
        {PrivacyConsentStatus::Unnecessary, false, false, false, false},
    };
    PrivacyManager* m = launches.Next();
    for (const Case& c : cases) {
        SCOPED_TRACE(PrivacyConsentStatusName(c.status));
        m->ChangePrivacyConsentStatus(c.status);
        EXPECT_EQ(m->GetPrivacyConsentStatus(), c.status);
        EXPECT_EQ(m->IsConsentAccepted(), c.accepted);
        EXPECT_EQ(m->IsGDPRAccepted(), c.gdpr);
        EXPECT_EQ(m->IsCCPAAccepted(), c.ccpa);
        EXPECT_EQ(m->IsConsentCanceled(), c.canceled);
    }
    // The last case left 4 in the file, so the 0 read next can only come from this call.
    m->ChangePrivacyConsentStatus(static_cast<PrivacyConsentStatus>(7));
    EXPECT_EQ(launches.StoredOnDisk(), 0) << "values outside the enumeration are stored as 0";
}

TEST_F(PrivacyManagerTest, RevokingForgetsTheConsentAndResetsTheAdNetworkWhichQuits) {
    PrivacyManager* m = launches.Next();
    auto* ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
    racetest::RecordingPlatform* platform = racetest::InstallRecordingPlatform(*ads);
    // Accepting first puts 1 in the file, so the 0 below shows a real change. The key stays in
    // place: an absent one would read as -1.
    m->OnAcceptGDPRButtonClick();
    log.Clear();
    m->RevokeConsent();
    EXPECT_EQ(launches.StoredOnDisk(), 0);
    EXPECT_EQ(ManagerLines(log),
              (std::vector<std::string>{"RevokeConsent()", "change Privacy Consent Status: Unknown"}));
    // The order matters: the consent is reset before the app is told to close.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"ResetConsent", "CloseApp"}));
    EXPECT_FALSE(m->IsConsentAccepted());
}

TEST_F(PrivacyManagerTest, ThePrivacyButtonOpensTheRemotelyConfiguredAddress) {
    rctest::ConfigServer server;
    server.SetBody(R"({"url_privacy_policy": "https://tarnway.example/policy-2"})");
    PrivacyManager* m = launches.Next();
    // Next does not add the web request system, and the fetch from the loopback server needs it.
    launches.engine().Add(std::make_unique<engine::WebRequestSystem>());
    iotest::WriteBytes(launches.root() / "rc.json", "{\"fetch_url\": \"" + server.Url("/config") + "\"}");
    FirebaseRemoteConfigManager::SetDefaultProvider(
        std::make_shared<platform::LocalRemoteConfig>(launches.root() / "rc.json"));

    const std::string shipped = platform::PrivacyPolicyPageUrl();
    m->OnPrivacyButtonClick();
    EXPECT_EQ(launches.opened, std::vector<std::string>{shipped}) << "no value yet: the page shipped with the game";

    FirebaseManager::Instance()->Initialize(nullptr);
    // Stops as soon as the fetch is in, or fails after 2000 frames, which is at least two seconds
    // of real time because of the sleep.
    for (int i = 0; i < 2000 && !FirebaseRemoteConfigManager::Instance()->Fetched; ++i) {
        launches.engine().Frame(1 / 60.f);
        if (i == 1) {
            m->OnPrivacyButtonClick(); // the defaults are in, the fetch is not
        }
        // Frame advances only engine time, while the server's reply takes real time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(FirebaseRemoteConfigManager::Instance()->Fetched);
    m->OnPrivacyButtonClick();
    EXPECT_EQ(launches.opened, (std::vector<std::string>{shipped, shipped, "https://tarnway.example/policy-2"}));
    // The server is a local and is destroyed before the fixture's launches, so the engine has to
    // be ended by hand here.
    launches.End(); // the engine's requests go before the server
}

// At this time scale a tenth of a second of game time would take 10,000 real seconds, so the panel
// can only appear if the wait ignores the scale. Four frames of 0.02 s make 0.08 s, too early; two
// more make 0.12 s, past the mark.
TEST_F(PrivacyManagerTest, ConsentPopupShowsAfterATenthOfARealSecondEvenWhenTheGameIsFrozen) {
    PrivacyManager* m = launches.Next();
    auto* panel = engine::GameObject::Create("GDPR");
    panel->SetActive(false);
    auto* gone = engine::GameObject::Create("gone");
    gone->SetActive(false);
    engine::Time::setTimeScale(0.00001f);
    log.Clear();
    m->StartCoroutine(m->ShowConsentPopup(panel));
    m->StartCoroutine(m->ShowConsentPopup(gone));
    EXPECT_EQ(ManagerLines(log), (std::vector<std::string>{"ShowConsentPopup()", "ShowConsentPopup()"}));
    // Destroyed while its coroutine is still waiting, so the coroutine wakes up to an object that
    // is gone and must cope with it.
    engine::Destroy(gone);
    launches.engine().RunFrames(4, 0.02f);
    EXPECT_FALSE(panel->activeSelf()) << "0.08 s: not yet";
    launches.engine().RunFrames(2, 0.02f);
    EXPECT_TRUE(panel->activeSelf());
    m->HideConsentRequest(panel);
    EXPECT_FALSE(panel->activeSelf());
    // A missing panel must be accepted without a crash.
    m->HideConsentRequest(nullptr);
    // The time scale is global and this fixture has no destructor to restore it. The checks above
    // are EXPECTs, which do not leave the test early, so this line is reached.
    engine::Time::setTimeScale(1);
}

TEST_F(PrivacyManagerTest, OneManagerPerRunKeptAcrossScenes) {
    PrivacyManager* m = launches.Next();
    EXPECT_TRUE(log.Contains("TRNW: PrivacyManager - Awake()"));
    EXPECT_EQ(PrivacyManager::Instance(), m);
    EXPECT_TRUE(m->gameObject().persistent());
    EXPECT_EQ(m->consentPlayerPref, "Consent_value");

    // A Ref turns false once its object is destroyed, whereas a raw pointer to the removed copy
    // would dangle.
    engine::Ref<PrivacyManager> second(engine::GameObject::Create("again")->AddComponent<PrivacyManager>());
    launches.engine().Frame(1 / 60.f);
    EXPECT_FALSE(second) << "a later copy removes itself";
    launches.engine().scenes().Register("Next", [] {});
    launches.engine().LoadSceneNow("Next");
    // The first manager must survive both the arrival of the copy and the scene change.
    EXPECT_EQ(PrivacyManager::Instance(), m);
}

// No launch is started, as the setting is read through a static call that needs no manager.
TEST_F(PrivacyManagerTest, ThePanelsPrivacyAddressDefaultsToThePageShippedWithTheGame) {
    // data/consent.json names no address, so the panels open the game's own page, which exists.
    const std::string url = PrivacyManager::PrivacyPolicySetting();
    EXPECT_EQ(url, platform::PrivacyPolicyPageUrl());
    EXPECT_EQ(url, engine::FileUrl(engine::DataPaths::GameFile("privacy-policy.html")));
    EXPECT_TRUE(engine::IsGamePageUrl(url)) << url;
}

} // namespace
