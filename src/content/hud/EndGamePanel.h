#pragma once

namespace engine {
class GameObject;
}

// The end-of-race screen (template "GuiEndGame"): a dimmed backdrop over the race, the result card
// with the table of LabelsGuiEndGame, the double-coins button "btn_AdsReward", the button bar with
// "btn_restart" and "btn_mainmenu", and the reward popup touched through "popup-reward".
// Laid out for the current screen shape; GuiEndGame runs it.
engine::GameObject* BuildEndGamePanel();
