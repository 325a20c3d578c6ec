#pragma once
#include <string_view>

namespace engine {
class Collider;
class GameObject;
} // namespace engine
class Game;
class PrefabsList;

// Names and tags the road world finds things by, and the look-ups built on them.
namespace world {

inline constexpr std::string_view cRoadTag = "Road";
inline constexpr std::string_view cPlayerCarTag = "PlayerCar";
inline constexpr std::string_view cCarShadowTag = "CarShadow";
inline constexpr std::string_view cPrefabsListTag = "PrefabsList";
inline constexpr std::string_view cFrontLimit = "FrontLimit";
inline constexpr std::string_view cGameName = "Game";
inline constexpr std::string_view cRoadLightsName = "RoadLights";
inline constexpr std::string_view cMusicSourceName = "MusicSource";
// The layer of a road segment's static scenery. Car headlights leave it out: their light on the road is
// a pool drawn onto it, far cheaper than a lamp worked out at every pixel of the road.
inline constexpr int cRoadSceneryLayer = 10;
inline constexpr std::string_view cRoadSceneryLayerName = "RoadScenery";

// The race controller on "Game"; null when none.
Game* FindGame();
// The race controller's template lists, else the object tagged "PrefabsList"; null when none.
PrefabsList* FindPrefabs(const Game& game);
// True when the collider belongs to the player's car: its own object or its body's is tagged "PlayerCar".
bool IsPlayerCar(const engine::Collider& other);

} // namespace world
