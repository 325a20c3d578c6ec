#pragma once

namespace engine {
class GameObject;
}
class GUIController;

// Registers the race's panel templates — "GuiInGame" (driving controls, read-outs, banners, health bar),
// "GuiInGameOptions", "GuiRevive", "GuiEndGame" — and hands them to the panel switcher.
void RegisterHudTemplates(GUIController& gui);

// The "GUI Camera" of the race scenes: an orthographic camera on the GUI layer drawn over the race
// camera (depth only cleared), carrying the GUIController with the panel templates registered.
engine::GameObject* BuildGuiCamera();

// The "CountDown" object with its four children "3", "2", "1" and "GO", all hidden.
engine::GameObject* BuildCountDown();
