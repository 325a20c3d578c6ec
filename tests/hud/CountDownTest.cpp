// The countdown object of the race content: one sign per count, nothing otherwise.
#include "HudTestSupport.h"

#include "hud/CountDown.h"
#include "engine/render/TextMesh.h"

using hudtest::HudStage;

// Sets the count on the built countdown object and reads back which of its child signs are active.
// The constructor builds the object and finds it by name, so countDown is ready before a test body
// runs, and Shown() turns the active children into one string to compare. The last test leaves the
// stepping to the race controller.
class CountDownTest : public HudStage {
protected:
    CountDownTest() {
        BuildCountDown();
        countDown = engine::GameObject::Find("CountDown")->GetComponent<CountDown>();
    }
    // Names of the signs shown now.
    std::string Shown() const {
        // Two signs left on together come out joined by a comma and so fail the match against a
        // single name.
        std::string s;
        for (engine::Transform* child : countDown->transform().children())
            if (child->gameObject().activeSelf()) s += (s.empty() ? "" : ",") + child->gameObject().name();
        return s;
    }
    CountDown* countDown = nullptr;
};

TEST_F(CountDownTest, StartsWithEverySignHidden) {
    ASSERT_NE(countDown, nullptr);
    EXPECT_EQ(countDown->transform().childCount(), 4);
    EXPECT_EQ(Shown(), "");
}

TEST_F(CountDownTest, EachCountShowsItsSign) {
    // The order matters: out-of-range counts follow a visible sign and valid ones follow a blank,
    // so signs must go off as well as on.
    struct Case {
        int count;
        const char* shown;
    } cases[] = {{0, "3"}, {1, "2"}, {2, "1"}, {3, "GO"}, {4, ""}, {-1, ""}, {2, "1"}, {0, "3"}, {7, ""}};
    for (const Case& c : cases) {
        countDown->setCount(c.count);
        EXPECT_EQ(Shown(), c.shown) << "count " << c.count;
    }
}

TEST_F(CountDownTest, SignsReadThreeTwoOneGo) {
    for (auto [count, text] : {std::pair{0, "3"}, {1, "2"}, {2, "1"}, {3, "GO"}}) {
        countDown->setCount(count);
        engine::Transform* sign = countDown->transform().Find(text);
        ASSERT_NE(sign, nullptr);
        auto* digit = sign->Find("digit")->gameObject().GetComponent<engine::TextMesh>();
        EXPECT_EQ(digit->text(), text);
        EXPECT_EQ(sign->gameObject().layer(), hudstyle::kGuiLayer) << "seen by the GUI camera";
    }
}

TEST_F(CountDownTest, TheRaceControllerStepsItThroughTheCountdown) {
    // Game's own countdown stepping, against the content's object.
    Enter(eGameState::begin);
    game->_countDownCount = 0;
    game->_countDownTime = 0;
    std::vector<std::string> seen;
    // 400 frames of 0.02 s end the loop after 8 s if play is never reached.
    for (int frame = 0; frame < 400 && game->getGameState() == eGameState::begin; ++frame) {
        Frame(0.02f);
        game->updateCountDown();
        std::string now = Shown();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(game->getGameState(), eGameState::play);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO", ""}));
}
