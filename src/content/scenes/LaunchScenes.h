#pragma once

// The scenes a launch passes through before the first menu (the builders the scene table names):
// - "SceneLaunch", the first scene: the long-lived objects (logger, store, ads facade and manager,
//   consent manager, remote configuration, catalogue) and the launch controller "GameLauncher", over
//   the game's splash (title and a turning sign of progress) for however long the launch waits;
// - "SceneLoading": the loading screen "Main" with its percentage label and progress bar, the
//   cross-promotion panel, its Continue button, the label shown after the launch ad, and the fade.
void BuildFirstScene();
void BuildLoadingScene();
