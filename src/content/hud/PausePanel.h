#pragma once

namespace engine {
class GameObject;
}

// The "GuiInGameOptions" template: the pause card of a race and, in "SceneOptions", the options
// screen (GuiInGameOptions picks the role). A dimmed backdrop and one card holding the close button
// "btn_cruz", the three control schemes "btn_inputmode1..3" with a picture of each, the "btn_sound" and
// "btn_music" switches, the race row "btn_mainmenu" / "btn_restart" / "btn_resume" (or "btn_back" in
// the options role), and the privacy row "btn_gdpr_show" / "btn_privacy_policy" with the consent panel
// holding "btn_gdpr_no" and "btn_gdpr_revoke". Laid out for the current screen.
engine::GameObject* BuildPausePanel();
