#pragma once

namespace engine {
class Engine;
}

// Registers every scene and resource the game has: the generated sounds and music, the race scenes
// and, in development builds that have it, "SceneEngineDemo". Call once, before the first scene.
void RegisterGameContent(engine::Engine& engine);
