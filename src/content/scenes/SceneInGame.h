#pragma once

namespace engine {
class Engine;
class GameObject;
} // namespace engine

// The race scenes "SceneInGame" (day) and "SceneInGameNight" (night), built into the current world.
// Both hold "MusicSource", the template lists (tagged "PrefabsList", kept from an earlier race when
// there is one), "Game" with its audio source, "Main Camera" (tagged "MainCamera"), the sun or moon,
// "RoadLights", "IACarSpawner", "GUI Camera", "CountDown" and the place-name label "UIPlaces". Needs
// content::RegisterGameSounds().
void BuildRaceScene(bool night);
