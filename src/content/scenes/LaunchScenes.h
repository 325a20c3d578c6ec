#pragma once

namespace engine {
class Engine;
}

// The scenes a launch passes through before the first menu:
// - "SceneLaunch", the first scene: the long-lived objects (logger, store, ads facade and manager,
//   consent manager, remote configuration, catalogue) and the launch controller "GameLauncher", over
//   the game's splash (title and a turning sign of progress) for however long the launch waits;
// - "SceneLoading": the loading screen "Main" with its percentage label and progress bar, the
//   cross-promotion panel, its Continue button, the label shown after the launch ad, and the fade.
void RegisterLaunchScenes(engine::Engine& engine);

// The name of the first scene.
inline constexpr const char* kFirstSceneName = "SceneLaunch";
