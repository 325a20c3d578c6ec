// Read-outs of the in-game panel: formats, race mode, the counter banners and the health bar.
#include "HudTestSupport.h"

#include "engine/render/TextMesh.h"
#include "hud/LabelEffect.h"
#include "hud/LabelsHud.h"
#include "hud/LevelBarHealth.h"
#include "hud/ShowBar.h"
#include "engine/render/Material.h"

using hudtest::HudStage;

// Sets race counters on the stage's disabled Game and the car's speed, runs a frame and reads back
// the label texts, banner positions and health bar of the live panel. Nothing else moves the
// counters, so each value shown traces back to a line in the test. Starting the race again makes a
// new panel, so pointers to labels and bars must be fetched anew, and a game mode must be set
// before that start.
class LabelsHudTest : public HudStage {
protected:
    LabelsHud* Labels() const { return Panel() ? Panel()->GetComponent<LabelsHud>() : nullptr; }
    static std::string Text(const engine::Ref<engine::TextMesh>& label) { return label ? label->text() : "<none>"; }
};

// Score and speed are rounded to whole numbers, the score with thousands separators: 999.5 becomes
// "1,000" and -3.2 becomes "-3". Distance is divided by 1000 and shown with one decimal, so 1060
// gives "1.1" and 999 gives "1.0". The timer keeps one decimal without scaling.
TEST_F(LabelsHudTest, CountersInTheirFormats) {
    StartRace();
    LabelsHud* labels = Labels();
    ASSERT_NE(labels, nullptr);
    struct Case {
        float score, timer, distance, kph;
        const char *scoreText, *timerText, *distanceText, *speedText;
    } cases[] = {
        {0, 60, 0, 0, "0", "60.0", "0.0", "0"},
        {1234567.4f, 12.34f, 12345, 123.6f, "1,234,567", "12.3", "12.3", "124"},
        {999.5f, 0.05f, 1060, 99.4f, "1,000", "0.1", "1.1", "99"},
        {15, 0, 999, -3.2f, "15", "0.0", "1.0", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreText);
        game->_score = c.score;
        game->_timer = c.timer;
        game->_distance = c.distance;
        car->speedometer.KPH = c.kph;
        Frame();
        EXPECT_EQ(Text(labels->LabelScore), c.scoreText);
        EXPECT_EQ(Text(labels->LabelTimer), c.timerText);
        EXPECT_EQ(Text(labels->LabelDistance), c.distanceText);
        EXPECT_EQ(Text(labels->LabelSpeed), c.speedText);
    }
}

TEST_F(LabelsHudTest, SpeedFreezesOutsidePlayExceptAgainstTheRival) {
    StartRace();
    car->speedometer.KPH = 88;
    Frame();
    game->gameState->setGameState(eGameState::revive, false);
    // The new speed arrives after play has ended, so the label must keep the 88 of the last frame
    // in play.
    car->speedometer.KPH = 150;
    Frame();
    EXPECT_EQ(Text(Labels()->LabelSpeed), "88");

    // The car still has 150 from above. In Race mode the label goes on following it, even in
    // `end`.
    Configuration::Instance()->setGameMode(eGameMode::Race);
    StartRace();
    game->gameState->setGameState(eGameState::end, false);
    Frame();
    EXPECT_EQ(Text(Labels()->LabelSpeed), "150");
}

// The label shows (RaceDistance - driven) / 1000: with 5000 to go, 1200 driven leaves "3.8", and
// 4999 leaves 0.001, which rounds to "0.0".
TEST_F(LabelsHudTest, RaceModeCountsDownTheDistanceAndHidesTheClock) {
    Configuration::Instance()->setGameMode(eGameMode::Race);
    game->RaceDistance = 5000;
    StartRace();
    LabelsHud* labels = Labels();
    for (auto [driven, text] : {std::pair{0.f, "5.0"}, {1200.f, "3.8"}, {4999.f, "0.0"}, {5000.f, "0.0"}}) {
        game->_distance = driven;
        Frame();
        EXPECT_EQ(Text(labels->LabelDistance), text) << driven;
    }
    ASSERT_TRUE(labels->LabelTimer);
    // The clock is hidden through its parent, so whatever else hangs under that parent disappears
    // with the label.
    EXPECT_FALSE(labels->LabelTimer->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(labels->LabelTimer->gameObject().activeInHierarchy());

    Configuration::Instance()->setGameMode(eGameMode::TwoWay);
    StartRace();
    // A new panel in another mode shows the clock again, so the hiding must not outlast the panel.
    EXPECT_TRUE(Labels()->LabelTimer->gameObject().activeInHierarchy());
}

TEST_F(LabelsHudTest, ChangedCountersUpdateTheirBannerLabels) {
    StartRace();
    LabelsHud* labels = Labels();
    game->_oppositeDistance = 2560;
    game->_lastHighSpeedTime = 3.25f;
    game->_cantOverTakes = 7;
    Frame();
    EXPECT_EQ(Text(labels->LabelOppositeDistance), "2.6");
    // 3.25 has an exact binary form, so it is a true tie. The label must round it up to 3.3, where
    // the usual printf rounding to even would give 3.2.
    EXPECT_EQ(Text(labels->LabelHighSpeedTime), "3.3");
    EXPECT_EQ(Text(labels->LabelOverTakes), "7");
    EXPECT_TRUE(labels->OppositeDistanceBar->_show);
    EXPECT_TRUE(labels->HighSpeedTimeBar->_show);
    EXPECT_TRUE(labels->OverTakesBar->_show);
    game->_cantOverTakes = 1234;
    Frame();
    EXPECT_EQ(Text(labels->LabelOverTakes), "1234") << "plain digits, no separators";
}

TEST_F(LabelsHudTest, BannersStartHiddenBySideAndStayTwoAndAHalfSecondsAfterArriving) {
    StartRace();
    Enter(eGameState::play);
    LabelsHud* labels = Labels();
    // A banner hides three units from its shown place, scaled with the screen's width factor; the
    // left one goes to smaller x, the right one to larger.
    const float shift = Configuration::Instance()->getScaleXFactor() * 3.f;
    ShowBar* left = labels->HighSpeedTimeBar.get();
    ShowBar* right = labels->OverTakesBar.get();
    EXPECT_FLOAT_EQ(left->_hidePos.x, left->_showPos.x - shift);
    EXPECT_FLOAT_EQ(right->_hidePos.x, right->_showPos.x + shift);
    EXPECT_EQ(right->transform().position(), right->_hidePos);

    // The banner is off screen when hidden.
    const float halfW = guiCamera->orthographicSize * guiCamera->aspect();
    // Takes the banner as 2.8 units wide before scaling. Its inner edge must lie at or past the
    // right border of the view, with 0.001 allowed for rounding.
    EXPECT_GT(right->_hidePos.x - 2.8f * Configuration::Instance()->getScaleXFactor() / 2, halfW - 1e-3f);

    game->_cantOverTakes = 1;
    double arrived = -1;
    // The time at which the banner leaves its place; the underscore keeps it apart from the `left`
    // banner above.
    double left_ = -1;
    const double start = engine::Time::time();
    // Eight seconds in steps of 0.02, enough to see the whole trip in, the stay and the trip out.
    for (int i = 0; i < 400; ++i) {
        Frame(0.02f);
        if (i == 40) game->_cantOverTakes = 2; // a second overtake while shown: no restart
        const float x = right->transform().position().x;
        // Exact equality works only because the slide ends on _showPos itself; a banner that
        // stopped merely close to it would never count as arrived.
        if (arrived < 0 && x == right->_showPos.x) arrived = engine::Time::time() - start;
        if (arrived >= 0 && left_ < 0 && x != right->_showPos.x) left_ = engine::Time::time() - start;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_NEAR(arrived, shift / ShowBar::cSlideSpeed, 0.05);
    // The tolerance is two and a half steps. The second overtake came at step 40, and a restarted
    // stay would push the departure beyond it.
    EXPECT_NEAR(left_ - arrived, ShowBar::cMaxShowTime, 0.05);
    EXPECT_EQ(Text(labels->LabelOverTakes), "2");
    EXPECT_EQ(right->transform().position(), right->_hidePos);
}

TEST_F(LabelsHudTest, BannerAskedAgainWhileLeavingTurnsBack) {
    StartRace();
    ShowBar* bar = Labels()->OppositeDistanceBar.get();
    bar->show();
    bool arrived = false;
    // Runs until the banner has arrived and then dropped its show flag. The cap of 1000 steps, 20
    // seconds, keeps a stuck banner from hanging the test.
    for (int i = 0; i < 1000 && (!arrived || bar->_show); ++i) {
        Frame(0.02f);
        arrived = arrived || bar->transform().position().x == bar->_showPos.x;
    }
    Frames(10, 0.02f); // well on its way out
    ASSERT_FALSE(bar->_show);
    ASSERT_NE(bar->transform().position().x, bar->_showPos.x);
    const float leavingX = bar->transform().position().x;
    // Together with the check above, this puts the banner strictly between its two places, the
    // only position from which turning back can be seen.
    ASSERT_NE(leavingX, bar->_hidePos.x);
    bar->show();
    Frame(0.02f);
    EXPECT_LT(bar->transform().position().x, leavingX) << "heading back in";
    // Two seconds: enough to return, yet short of the two and a half that it stays once there.
    Frames(100, 0.02f);
    EXPECT_EQ(bar->transform().position().x, bar->_showPos.x);
}

TEST_F(LabelsHudTest, HealthBarFollowsHealthButStaysEmptyOnceEmpty) {
    // Set before the race starts, so the new bar must take its first value from it: 80 of the
    // maximum 100 is 0.8.
    game->_healt = 80;
    StartRace();
    LevelBarHealth* bar = Labels()->levelHealth.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->health(), 0.8f);
    game->_healt = 140; // clamped
    Frame();
    EXPECT_FLOAT_EQ(bar->health(), 1.f);
    EXPECT_FLOAT_EQ(bar->fill->localScale().x, 1.f);
    game->_healt = 35;
    Frame();
    EXPECT_FLOAT_EQ(bar->health(), 0.35f);
    EXPECT_FLOAT_EQ(bar->fill->localScale().x, 0.35f);
    // The level is held twice, as the fill's x scale and as the material's _Width, and both must
    // move together.
    EXPECT_FLOAT_EQ(bar->_healthBar->GetFloat("_Width"), 0.35f);
    game->_healt = 0;
    Frame();
    EXPECT_EQ(bar->health(), 0.f);
    // Health returns while the same panel is up. Once the bar has shown 0 it ignores later values,
    // so even full health must not refill it.
    game->_healt = 100;
    Frames(3);
    EXPECT_EQ(bar->health(), 0.f) << "an emptied bar stays empty while the panel lives";

    // A revive brings a new panel, and with it a full bar.
    Enter(eGameState::begin);
    Frame();
    EXPECT_FLOAT_EQ(Labels()->levelHealth->health(), 1.f);
}

// Runs on a bare engine without panel or race. The row after -2 writes 3 to a bar standing at 0
// and expects 1, so staying empty is not a rule of setHealth itself.
TEST(LevelBarHealthValue, WritesAreClampedAndReadFromTheMaterial) {
    engine::Engine e;
    LevelBarHealth* bar = engine::GameObject::Create("bar")->AddComponent<LevelBarHealth>();
    EXPECT_EQ(bar->health(), 0.f) << "no material";
    bar->_healthBar = engine::Material::Create(engine::ShaderKind::UnlitTransparent);
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-2.f, 0.f}, {3.f, 1.f}, {1.f, 1.f}}) {
        bar->setHealth(in);
        EXPECT_FLOAT_EQ(bar->health(), out) << in;
    }
}

TEST_F(LabelsHudTest, CheckpointEffectOnTheTimer) {
    StartRace();
    LabelEffect* effect = Labels()->timeResponse.get();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->GetBool("efecto"));
    effect->SetBool("efecto", true);
    EXPECT_TRUE(effect->GetBool("efecto"));
    // The two flags are independent: setting "efecto" must not raise "fade".
    EXPECT_FALSE(effect->GetBool("fade"));
    const engine::Vector3 rest = effect->transform().localScale();
    bool grew = false;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // Growth is looked for on every frame, because the label need not still be enlarged on the
        // last one.
        grew = grew || effect->transform().localScale().y > rest.y + 0.01f;
    }
    EXPECT_TRUE(grew);
    effect->SetBool("efecto", false);
    Frames(30);
    EXPECT_FLOAT_EQ(effect->transform().localScale().y, rest.y);
}

TEST_F(LabelsHudTest, TimeUpSignComesBackToThePanelCentre) {
    StartRace();
    LabelsHud* labels = Labels();
    ASSERT_TRUE(labels->instanceTimeUp);
    // Turned by 30 degrees first, so that the identity rotation below can only come from
    // showTimeup. No frame runs in between: the reset must be done when the call returns.
    labels->instanceTimeUp->transform().setLocalRotation(engine::math::Euler(0, 0, 30));
    labels->showTimeup();
    EXPECT_EQ(labels->instanceTimeUp->transform().localPosition(), engine::Vector3(0));
    EXPECT_EQ(labels->instanceTimeUp->transform().localRotation(), engine::math::Identity());
}
