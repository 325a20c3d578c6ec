#pragma once

namespace engine {
class Engine;
class GameObject;
} // namespace engine

// The race scenes: "SceneInGame" (day) and "SceneInGameNight" (night). Both hold "MusicSource", the
// template lists (tagged "PrefabsList", kept from an earlier race when there is one), "Game" with its
// audio source, "Main Camera" (tagged "MainCamera"), the sun or moon, "RoadLights", "IACarSpawner",
// "GUI Camera", "CountDown" and the place-name label "UIPlaces". Needs content::RegisterGameSounds().
void RegisterSceneInGame(engine::Engine& engine);

// The scene's objects, built into the current world (what the registered builders run).
void BuildRaceScene(bool night);
