#pragma once

namespace engine {
class GameObject;
}

// The race's template lists (cars, roads, traffic) on the object tagged "PrefabsList". The loading
// screen makes them; a scene opened directly (a test, `--scene`) makes them when they are missing.
engine::GameObject* BuildPrefabsList();
void EnsurePrefabsList();
