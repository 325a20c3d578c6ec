#pragma once

namespace engine {
class Engine;
}

// The set-up a headless run of the game shares with the benchmarks and the scenario tests, which
// build their races on the real engine without a window.

// Input without controllers, physics, and sound that is mixed but never played.
void AddHeadlessSubsystems(engine::Engine& engine);
// The game's scenes, templates and long-lived objects, with the controls screen already passed (a
// run that starts in the race must not stop at it).
void AddGameContent(engine::Engine& engine);
