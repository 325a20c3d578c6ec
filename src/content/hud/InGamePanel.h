#pragma once

namespace engine {
class GameObject;
}

// The in-game panel ("GuiInGame"): the three control layouts Input1..Input3, the horn, camera and
// pause buttons, the read-outs (score, timer, distance, speed), the health bar and the three counter
// banners, laid out for the current screen. Carries HUD and LabelsHud on its root.
engine::GameObject* BuildInGamePanel();
