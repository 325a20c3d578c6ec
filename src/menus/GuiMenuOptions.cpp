/*
 * Flips the sound and music settings in Configuration and then redraws both buttons from the
 * stored values, so the sprites show the setting itself and not a count of taps.
 */
#include "menus/GuiMenuOptions.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "menus/BtnController.h"
#include "race/Configuration.h"

void GuiMenuOptions::Start() {
    ScaleScreen();
    Refresh();
}

void GuiMenuOptions::Refresh() {
    if (_btn_sound) _btn_sound->changeSprite(Configuration::Instance()->getSound());
    if (_btn_music) _btn_music->changeSprite(Configuration::Instance()->getMusic());
}

void GuiMenuOptions::Back() { LoadScene("SceneMainMenu"); }

void GuiMenuOptions::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    if (name == "btn_sound") {
        Configuration::Instance()->changeSound();
        // Read after the toggle, so the volume follows the new value: 1 for on, 0 for off. The
        // music branch changes no volume here.
        engine::AudioListener::setVolume(Configuration::Instance()->getSound() ? 1.f : 0.f);
        Refresh();
    } else if (name == "btn_music") {
        Configuration::Instance()->changeMusic();
        Refresh();
    } else if (name == "btn_back") {
        Back();
    }
}
