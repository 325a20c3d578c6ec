#pragma once

namespace engine {
class GameObject;
}

// Builders for the world's objects of the race scenes ("SceneInGame" by day, "SceneInGameNight").
// Values come from data/world.json.

// "Main Camera" (tagged "MainCamera"): perspective camera with the CameraController and its four views,
// sky colour following the fog by day.
engine::GameObject* BuildRaceCamera(bool night);
// Sun or moon, fog distances and the scene's fog colour and ambient start values.
engine::GameObject* BuildRaceLighting(bool night);
// "RoadLights": the street-light row that travels with the player (lamps lit at night only).
engine::GameObject* BuildRoadLights();
// "MusicSource": the music player with "Music/menu" and "Music/tr1".."Music/tr4". Build it before "Game"
// so its start runs first. Needs content::RegisterGameSounds() to have run.
engine::GameObject* BuildMusicSource();
// Adds the blob shadow (tagged "CarShadow") under a car; `length` and `width` of the car in metres.
engine::GameObject* AddCarShadow(engine::GameObject& car, float width, float length);
