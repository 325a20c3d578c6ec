#pragma once

namespace engine {
class GameObject;
}

// Stand-in panels for pause ("GuiInGameOptions"), the revive offer ("GuiRevive") and the end of the
// race ("GuiEndGame"): a dimmed screen with a titled card and no controls yet. The panel switcher
// creates and destroys them exactly as it will the finished panels.
engine::GameObject* BuildPausePlaceholder();
engine::GameObject* BuildRevivePlaceholder();
engine::GameObject* BuildEndGamePlaceholder();
