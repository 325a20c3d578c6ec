#pragma once

namespace engine {
class Engine;
}

// The menu scenes: "SceneMainMenu", "SceneModeSelection", "SceneTimeSelection", "SceneInputSelection",
// "SceneOptions" and the garage "SceneCarSelection", with the templates "GUINewMotos" (new-cars popup)
// and "GUIConfirm" (purchase confirmation). Each holds one "GUI Camera".
void RegisterMenuScenes(engine::Engine& engine);
