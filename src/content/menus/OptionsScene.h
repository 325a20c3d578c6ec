#pragma once

// "SceneOptions", opened from the main menu: the menus' camera and backdrop under the pause panel
// "GuiInGameOptions" in its options role (no race in the scene), with the back button and the
// privacy controls.
void BuildOptions();
