// The loop played with the keyboard only, as on a desktop without a mouse: arrows move the highlight,
// Enter presses, Escape is back.
#include "ScreenScene.h"
#include "menus/MenuScreen.h"

namespace {

using engine::KeyCode;

class KeyboardLoop : public racetest::ScreenScene {
protected:
    // The name under the highlight of the screen that offers `name`, or "" when none does.
    std::string FocusedOn(const char* name) {
        for (MenuScreen* s : engine::FindObjectsOfType<MenuScreen>()) {
            bool offers = false;
            for (auto& b : s->navButtons) offers = offers || (b && b->name() == name);
            if (!offers) continue;
            if (s->navIndex < 0 || s->navIndex >= static_cast<int>(s->navButtons.size())) return "";
            engine::GameObject* f = s->navButtons[static_cast<size_t>(s->navIndex)].get();
            return f ? f->name() : "";
        }
        return "";
    }
    // Steps the highlight down to `name` as a player watching it would, then presses Enter.
    void Press(const char* name, int settle = 30) {
        for (int i = 0; i < 16 && FocusedOn(name) != name; ++i) Key(KeyCode::DownArrow, 1);
        ASSERT_EQ(FocusedOn(name), name) << "no highlight reaches " << name << " in " << Scene();
        Key(KeyCode::Return, settle);
    }
};

TEST_F(KeyboardLoop, TitleRacePauseGarageAndBackToTheTitle) {
    engine::PlayerPrefs::SetInt("InputSelection", 0);
    Open("SceneMainMenu"); // a first start: no coins, no new-cars popup in the way
    ASSERT_EQ(engine::GameObject::Find("GUINewMotos"), nullptr);
    Press("btn_play");
    ASSERT_EQ(Scene(), "SceneCarSelection");
    Press("btn_play");
    ASSERT_EQ(Scene(), "SceneModeSelection");
    Press("btn_twoway");
    ASSERT_EQ(Scene(), "SceneTimeSelection");
    Press("btn_night");
    ASSERT_EQ(Scene(), "SceneInputSelection");
    Press("btn_inputmode2", 2);
    Press("btn_play");
    ASSERT_EQ(Scene(), "SceneInGameNight");
    game = Game::Find();
    ASSERT_NE(game, nullptr);
    ASSERT_GE(RunUntil(eGameState::play, 600), 0);

    // Escape pauses; the highlight leads to the garage, which books the race first.
    Frames(120);
    Key(KeyCode::Escape, 5);
    ASSERT_EQ(game->getGameState(), eGameState::pause);
    Press("btn_mainmenu", 60);
    ASSERT_EQ(Scene(), "SceneCarSelection");
    Key(KeyCode::Escape);
    EXPECT_EQ(Scene(), "SceneMainMenu");
    Press("btn_options");
    EXPECT_EQ(Scene(), "SceneOptions");
    Key(KeyCode::Escape);
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

} // namespace
