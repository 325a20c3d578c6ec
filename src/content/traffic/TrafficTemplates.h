#pragma once

namespace engine {
class GameObject;
}
class Game;
class PrefabsList;

// Fills the template lists' IACars with the traffic templates: compact, sedan, taxi, SUV, van, box
// truck, bus and police car, the common kinds listed more than once so the pool (which cycles through
// the list) holds more cars than buses. Each is a root tagged "IACar" with its box collider, engine loop,
// IACarController, painted body, spinning wheels, turn, brake and headlight objects and a blob shadow.
// Tuning from data/traffic.json, read once.
void RegisterTrafficTemplates(PrefabsList& prefabs);

// Gives the scene object "IACarSpawner" its trigger volume and its IACarSpawner (masks, option sets and
// the removal volume it hangs behind the player's car), from data/traffic.json.
void SetUpIACarSpawner(engine::GameObject& spawner);

// The race controller's traffic values from data/traffic.json (MaxIACarPool). Call after the race tuning.
void ApplyTrafficTuning(Game& game);
