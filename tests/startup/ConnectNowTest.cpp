/*
 * Exercises the component that catches up on an ad start-up still owed after an offline start.
 * Each test sets the inputs (ads->connectionPending, the reachability override and the platform's
 * consent answer), calls Enter and steps frames. The outcome is read from the platform's recorded
 * calls, the block object's active flag and the log. The time scale and the reachability override
 * are process-wide, so the fixture puts both back when a test ends.
 */
#include "startup/ConnectNow.h"

#include "ads/KeloAds.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "race/RaceTestSupport.h"
#include "startup/ConsentTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The recording platform whose consent answer the test sets.
class ConsentPlatform : public racetest::RecordingPlatform {
public:
    using RecordingPlatform::RecordingPlatform;
    bool IsConsentAccepted() override { return consent; }
    // Read afresh on each query, so a test can flip it between frames while the component is still
    // waiting.
    bool consent = false;
};

class ConnectNowTest : public ::testing::Test {
protected:
    ConnectNowTest() {
        // No engine exists until Next has run, so it has to precede the GameObject::Create calls
        // below.
        launches.Next();
        ads = GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        auto owned = std::make_unique<ConsentPlatform>(
            [this](const std::string& m, const std::string& a) { ads->CallbackListener(m, a); });
        // The pointer is taken before the move, which leaves `owned` empty; from then on ads holds
        // the platform.
        platform = owned.get();
        ads->SetPlatform(std::move(owned));
        block = GameObject::Create("block");
        block->SetActive(false);
        Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        log.Clear();
    }
    ~ConnectNowTest() override {
        Time::setTimeScale(1);
        Application::ClearInternetReachabilityOverride();
    }
    // block can only be assigned after AddComponent returns, so it is set before the first frame
    // runs the component's start. Callers see the state after that one 0.25 s frame.
    ConnectNow* Enter() {
        auto* c = GameObject::Create("ConnectNow")->AddComponent<ConnectNow>();
        c->block = block;
        Frame();
        return c;
    }
    void Frame(float dt = 0.25f) { launches.engine().Frame(dt); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // The tag "TRNW: ConnectNow - " is 19 characters long, hence the substr; rfind at position
        // 0 accepts only lines that begin with it.
        for (auto& l : log.Lines())
            if (l.text.rfind("TRNW: ConnectNow - ", 0) == 0) out.push_back(l.text.substr(19));
        return out;
    }

    consenttest::Launches launches;
    LogCapture log;
    KeloAds* ads = nullptr;
    ConsentPlatform* platform = nullptr;
    GameObject* block = nullptr;
};

TEST_F(ConnectNowTest, AfterAnOfflineStartTheLateStartUpRunsOnceConsentAllowsIt) {
    ads->connectionPending = true;
    Time::setTimeScale(0.00001f);
    Enter();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(block->activeSelf()) << "the block shows while consent is awaited";
    EXPECT_EQ(ads->connectionRetryCount, 1);
    EXPECT_EQ(platform->calls, std::vector<std::string>{"UpdateConsentInformation"});
    for (int i = 0; i < 10; ++i) Frame(); // 2.5 s without consent
    EXPECT_TRUE(block->activeSelf());
    platform->consent = true;
    // At one check a second the first wait leaves three False lines; another 2.5 s is enough for
    // the next check to see True.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(block->activeSelf());
    ASSERT_EQ(platform->calls.size(), 2u);
    EXPECT_EQ(platform->calls[1].rfind("InitializeServices TarnwayMoto ", 0), 0u) << platform->calls[1];
    EXPECT_FALSE(ads->connectionPending) << "the start-up is no longer owed";

    const auto lines = Lines();
    // The checks below index the first four lines and the last two, which are distinct only from
    // six lines on.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Start -> Timescale: 1E-05");
    EXPECT_EQ(lines[1], "Its time to connect!");
    EXPECT_EQ(lines[2], "Check for consent result");
    EXPECT_EQ(lines[3], "Waiting for consent ( False ) accepted");
    EXPECT_EQ(lines[lines.size() - 2], "Waiting for consent ( True ) accepted");
    EXPECT_EQ(lines.back(), "Concent Accepted. Ad initialization will continue");
    EXPECT_EQ(log.Count("ConnectNow - Waiting for consent ( False ) accepted"), 3) << "once a second";
}

TEST_F(ConnectNowTest, ASceneEnteredAgainDoesNotRetry) {
    ads->connectionPending = true;
    platform->consent = true;
    Enter();
    for (int i = 0; i < 10; ++i) Frame();
    // The first pass settled the debt, so it is set again by hand; otherwise the silence could
    // just mean that nothing was owed.
    ads->connectionPending = true; // as if still owed
    platform->calls.clear();
    log.Clear();
    Enter();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Start -> Timescale: 1"});
}

TEST_F(ConnectNowTest, WithNoPendingConnectionOnlyTheTimeScaleIsReset) {
    struct Case {
        const char* name;
        bool pending;
        bool online;
    };
    // Each case takes away one of the two conditions for a retry: nothing is pending, or there is
    // no network.
    for (const Case& c : {Case{"started online", false, true}, Case{"still offline", true, false}}) {
        SCOPED_TRACE(c.name);
        ads->connectionPending = c.pending;
        Application::SetInternetReachabilityOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                              : NetworkReachability::NotReachable);
        // Set anew for each case, because the previous Enter left the scale at 1.
        Time::setTimeScale(0.5f);
        log.Clear();
        Enter();
        Frame();
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(platform->calls.empty());
        EXPECT_FALSE(block->activeSelf());
        EXPECT_EQ(Lines(), std::vector<std::string>{"Start -> Timescale: 0.5"});
        EXPECT_EQ(ads->connectionRetryCount, 0);
    }
}

} // namespace
