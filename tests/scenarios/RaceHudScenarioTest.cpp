// The race's read-outs as a player meets them in the real race scene, headless at 60 frames a second:
// the landscape named during the countdown and never under its signs, the side banners on screen and
// off the middle of the road at three screen shapes, the high-speed banner that stays in for the whole
// streak and leaves when the car slows, and the gap to the rival in race mode.
#include "ScreenScene.h"

#include "engine/gui/NumberText.h"
#include "engine/render/Drawable.h"
#include "engine/render/Screen.h"
#include "engine/render/Material.h"
#include "hud/GUIController.h"
#include "hud/LabelPlate.h"
#include "hud/LabelsHud.h"
#include "hud/ShowBar.h"
#include "race/UIPlaces.h"
#include "vehicles/CarController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::KeyCode;

class RaceHud : public racetest::ScreenScene {
protected:
    LabelsHud* Labels() {
        GameObject* camera = GameObject::Find("GUI Camera");
        GUIController* gui = camera ? camera->GetComponent<GUIController>() : nullptr;
        GameObject* panel = gui ? gui->_guiInGame.get() : nullptr;
        return panel ? panel->GetComponent<LabelsHud>() : nullptr;
    }
    float Kph() { return game->getPlayerCar()->GetComponent<CarController>()->speedometer.KPH; }
    // The race with no traffic: the car can hold its lane at full throttle.
    void LoadEmptyRoad(eGameMode mode) {
        ASSERT_NE(Load(mode), nullptr);
        if (GameObject* spawner = GameObject::Find("IACarSpawner")) spawner->SetActive(false);
        ASSERT_GE(RunUntil(eGameState::play), 0);
    }
    // Whether two boxes overlap on the screen's plane (their depths differ).
    static bool OverlapOnScreen(const engine::Bounds& a, const engine::Bounds& b) {
        return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
    }
};

TEST_F(RaceHud, TheCountdownNamesTheLandscapeAndNeverCoversTheName) {
    ASSERT_NE(Load(), nullptr);
    UIPlaces* places = UIPlaces::singleton();
    ASSERT_NE(places, nullptr);
    GameObject* countDown = GameObject::Find("CountDown");
    ASSERT_NE(countDown, nullptr);
    float clearest = 0;
    int frames = 0, overlaps = 0;
    std::string covered;
    for (; frames < 600 && game->getGameState() == eGameState::begin; ++frames) {
        Frames(1);
        if (places->alpha() <= 0) continue;
        clearest = std::max(clearest, places->alpha());
        engine::Bounds name = places->place->bounds();
        ASSERT_GT(name.size().x, 2.f) << "the name has its width";
        // The name with its plate.
        for (engine::Drawable* d : places->gameObject().GetComponentsInChildren<engine::Drawable>())
            name.Encapsulate(d->bounds());
        std::vector<engine::Drawable*> over = countDown->GetComponentsInChildren<engine::Drawable>();
        if (LabelsHud* labels = Labels()) {
            // Nor under the read-out in the middle of the top row.
            for (const char* group : {"TimerGroup", "RivalGroup"})
                if (engine::Transform* t = labels->transform().Find(group))
                    for (engine::Drawable* d : t->gameObject().GetComponentsInChildren<engine::Drawable>())
                        over.push_back(d);
        }
        for (engine::Drawable* d : over)
            if (OverlapOnScreen(d->bounds(), name)) {
                ++overlaps;
                covered = d->gameObject().name() + " of " + d->transform().parent()->gameObject().name();
            }
    }
    ASSERT_EQ(game->getGameState(), eGameState::play);
    EXPECT_GT(frames, 60) << "a countdown of about two seconds";
    EXPECT_FALSE(places->place->text().empty()) << "the landscape is named at the start";
    EXPECT_EQ(clearest, 1.f) << "the name is fully shown before the race runs";
    EXPECT_EQ(overlaps, 0) << "frames with the name under " << covered;
}

TEST_F(RaceHud, ThePlaceNamePlateFitsTheNameAndFadesWithIt) {
    ASSERT_NE(Load(), nullptr);
    UIPlaces* places = UIPlaces::singleton();
    LabelPlate* plate = places->GetComponent<LabelPlate>();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->material);
    EXPECT_LT(places->alpha(), 0.1f) << "the name has only begun to fade in";
    EXPECT_FLOAT_EQ(plate->material->color().a, plate->opacity * places->alpha());
    Frames(45); // the name faded in; the countdown still holds the race (no place volume is passed)
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_EQ(places->alpha(), 1.f);
    EXPECT_FLOAT_EQ(plate->material->color().a, plate->opacity);
    float widths[2] = {};
    const char* names[2] = {"UENO", "RED ROCK TUNNEL"};
    for (int i = 0; i < 2; ++i) {
        places->setText(names[i]);
        Frames(1);
        widths[i] = plate->middleWidth();
        EXPECT_FLOAT_EQ(widths[i], places->place->bounds().size().x + 2 * plate->padding) << names[i];
    }
    EXPECT_GT(widths[1], widths[0] * 2);
    places->setText("");
    Frames(1);
    EXPECT_EQ(plate->material->color().a, 0.f) << "no plate without a name";
}

TEST_F(RaceHud, EachCountdownSignSettlesToItsSizeWhileItIsUp) {
    ASSERT_NE(Load(), nullptr);
    engine::Transform* three = GameObject::Find("CountDown")->transform().Find("3");
    ASSERT_NE(three, nullptr);
    // The race asks for the first sign on every frame of its step: it pops in once, then rests.
    Frames(25);
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    ASSERT_TRUE(three->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(three->localScale().x, 1.f);
}

// A shape on the screen, in pixels: a convex polygon given corner by corner.
using Shape = std::vector<engine::Vector2>;

// Whether two convex shapes overlap (no axis of their edges separates them).
bool Overlap(const Shape& a, const Shape& b) {
    for (const Shape* s : {&a, &b})
        for (size_t i = 0; i < s->size(); ++i) {
            const engine::Vector2 e = (*s)[(i + 1) % s->size()] - (*s)[i];
            const engine::Vector2 axis(-e.y, e.x);
            float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
            for (const engine::Vector2& p : a)
                a0 = std::min(a0, glm::dot(p, axis)), a1 = std::max(a1, glm::dot(p, axis));
            for (const engine::Vector2& p : b)
                b0 = std::min(b0, glm::dot(p, axis)), b1 = std::max(b1, glm::dot(p, axis));
            if (a1 <= b0 || b1 <= a0) return false;
        }
    return true;
}

TEST_F(RaceHud, SideBannersStayOnScreenAndOffTheMiddleOfTheRoad) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"21:9", 1680, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.w, c.h);
        LoadEmptyRoad(eGameMode::TwoWay);
        LabelsHud* labels = Labels();
        ASSERT_NE(labels, nullptr);
        game->_cantOverTakes = 3;
        game->_oppositeDistance = 1200;
        game->_lastHighSpeedTime = 2.5f;
        Frames(100); // the banners slide in (the widest screen has the longest way)
        engine::Camera* gui = GuiRay::FindGuiCamera();
        engine::Camera* view = GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
        ASSERT_NE(gui, nullptr);
        // The two middle lanes from just ahead of the car to the distance, as the chase camera sees them.
        const float w = game->AnchoRoad, z = game->getPlayerCar()->transform().position().z;
        Shape road;
        for (const engine::Vector3& p :
             {engine::Vector3(w * 0.25f, 0, z + 8), engine::Vector3(w * 0.25f, 0, z + 300),
              engine::Vector3(w * 0.75f, 0, z + 300), engine::Vector3(w * 0.75f, 0, z + 8)}) {
            const engine::Vector3 s = view->WorldToScreenPoint(p);
            road.emplace_back(s.x, s.y);
        }
        for (ShowBar* bar :
             {labels->HighSpeedTimeBar.get(), labels->OppositeDistanceBar.get(), labels->OverTakesBar.get()}) {
            SCOPED_TRACE(bar->gameObject().name());
            ASSERT_EQ(bar->transform().position().x, bar->_showPos.x) << "fully in";
            engine::Bounds b = bar->transform().Find("plate")->gameObject().GetComponent<engine::Drawable>()->bounds();
            const engine::Vector3 lo = gui->WorldToScreenPoint(b.min()), hi = gui->WorldToScreenPoint(b.max());
            EXPECT_GE(lo.x, -0.5f);
            EXPECT_LE(hi.x, c.w + 0.5f);
            EXPECT_GE(lo.y, -0.5f);
            EXPECT_LE(hi.y, c.h + 0.5f);
            const Shape plate = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            EXPECT_FALSE(Overlap(plate, road))
                << "over the middle lanes: " << lo.x << ".." << hi.x << " x " << lo.y << ".." << hi.y;
        }
    }
    engine::Screen::SetSize(1280, 720);
}

TEST_F(RaceHud, TheHighSpeedBannerStaysForTheStreakAndLeavesWhenTheCarSlows) {
    LoadEmptyRoad(eGameMode::OneWay);
    const float limit = static_cast<float>(game->MinVelocityHighSpeed);
    LabelsHud* labels = Labels();
    ASSERT_NE(labels, nullptr);
    ShowBar* bar = labels->HighSpeedTimeBar.get();
    ASSERT_NE(bar, nullptr);

    input->InjectKey(KeyCode::UpArrow, true);
    int frames = 0;
    while (frames < 60 * 40 && Kph() <= limit) Frames(1), ++frames;
    ASSERT_GT(Kph(), limit) << "the car reaches high speed on an empty road";
    // Well past the 2.5 s a changed counter's banner stays: the streak's stays all along.
    int away = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        Frames(1);
        ASSERT_GT(Kph(), limit);
        if (i > 75 && bar->transform().position().x != bar->_showPos.x) ++away;
    }
    EXPECT_EQ(away, 0) << "frames the banner was not fully in during the streak";
    EXPECT_GT(game->_lastHighSpeedTime, 5.f);

    input->InjectKey(KeyCode::UpArrow, false);
    input->InjectKey(KeyCode::DownArrow, true);
    while (frames < 60 * 80 && Kph() > limit) Frames(1), ++frames;
    ASSERT_LE(Kph(), limit);
    Frames(2);
    EXPECT_NE(bar->transform().position().x, bar->_showPos.x) << "on its way out as soon as the car slows";
    Frames(70); // one slide
    EXPECT_EQ(bar->transform().position(), bar->_hidePos);
    input->InjectKey(KeyCode::DownArrow, false);
}

TEST_F(RaceHud, TheRivalGapReadsAheadOrBehindInWholeMetres) {
    LoadEmptyRoad(eGameMode::Race);
    LabelsHud* labels = Labels();
    ASSERT_NE(labels, nullptr);
    ASSERT_TRUE(labels->LabelRivalGap);
    ASSERT_TRUE(labels->LabelRivalSide);
    GameObject* rival = GameObject::FindWithTag("IACarRace");
    ASSERT_NE(rival, nullptr);
    EXPECT_TRUE(labels->LabelRivalGap->gameObject().activeInHierarchy());

    // The two cars as they race, with the gas held; then the rival put well ahead, then well behind.
    auto expectShown = [&] {
        const float gap = game->getPlayerCar()->transform().position().z - rival->transform().position().z;
        SCOPED_TRACE(gap);
        EXPECT_EQ(labels->LabelRivalGap->text(), engine::gui::NumberText::N0(std::fabs(gap)));
        EXPECT_STREQ(labels->LabelRivalSide->text().c_str(), LabelsHud::Caption(LabelsHud::SideOf(gap)));
        return gap;
    };
    input->InjectKey(KeyCode::UpArrow, true);
    for (int i = 0; i < 20; ++i) {
        Frames(30);
        expectShown();
    }
    for (float put : {40.f, -25.f}) {
        const engine::Vector3 at = rival->transform().position();
        rival->transform().setPosition({at.x, at.y, game->getPlayerCar()->transform().position().z + put});
        Frames(1);
        const float gap = expectShown();
        EXPECT_NEAR(gap, -put, 3.f);
        EXPECT_STREQ(labels->LabelRivalSide->text().c_str(), put > 0 ? "BEHIND RIVAL" : "AHEAD OF RIVAL");
    }
    input->InjectKey(KeyCode::UpArrow, false);

    struct Case {
        float gap;
        const char* side;
        const char* metres;
    } cases[] = {
        {1234.4f, "AHEAD OF RIVAL", "1,234"}, {-37.6f, "BEHIND RIVAL", "38"}, {0.3f, "SIDE BY SIDE", "0"},
        {-0.4f, "SIDE BY SIDE", "0"},         {0.5f, "AHEAD OF RIVAL", "1"},  {-0.5f, "BEHIND RIVAL", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_STREQ(LabelsHud::Caption(LabelsHud::SideOf(c.gap)), c.side);
        EXPECT_EQ(engine::gui::NumberText::N0(std::fabs(c.gap)), c.metres);
    }
}

TEST_F(RaceHud, OnlyTheRaceAgainstTheRivalShowsItsGap) {
    for (eGameMode mode : {eGameMode::OneWay, eGameMode::TwoWay}) {
        LoadEmptyRoad(mode);
        LabelsHud* labels = Labels();
        ASSERT_NE(labels, nullptr);
        EXPECT_FALSE(labels->LabelRivalGap);
        EXPECT_EQ(labels->transform().Find("RivalGroup"), nullptr);
        EXPECT_TRUE(labels->LabelTimer->gameObject().activeInHierarchy());
    }
}

} // namespace
