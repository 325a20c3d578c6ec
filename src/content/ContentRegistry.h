#pragma once

namespace engine {
class Engine;
}

// Registers every scene (the scene table of GameScenes.h), template and resource the game has, the
// generated sounds and music among them. Call once, before the first scene.
void RegisterGameContent(engine::Engine& engine);
