#pragma once

namespace engine {
class Engine;
}

// The menus' templates: "GUINewMotos" (new-cars popup) and "GUIConfirm" (purchase confirmation).
void RegisterMenuTemplates(engine::Engine& engine);

// The menu scenes' builders (the game's scene table names them): "SceneMainMenu", "SceneModeSelection",
// "SceneTimeSelection" and "SceneInputSelection". Each scene holds one "GUI Camera".
void BuildMainMenu();
void BuildModeSelection();
void BuildTimeSelection();
void BuildInputSelection();
