#pragma once

namespace engine {
class Engine;
}

// What the benchmarks and the scenario tests build their races on: the real engine and the game's
// content, without a window or devices.

// Saves off the frame, input without controllers, physics, and sound that is mixed but never played.
void AddHeadlessSubsystems(engine::Engine& engine);
// The game's scenes, templates and long-lived objects, with the controls screen already passed (a
// run that starts in the race must not stop at it).
void AddGameContent(engine::Engine& engine);
