#pragma once

namespace engine {
class Engine;
}

// The templates the loading screen loads one per frame before the first menu, each doing the work
// its name says so the first race finds it done:
// - "PrefabsObjects": the car effects (skid mark, spark, flames) and the race's in-game, pause and revive panels, built once;
// - "PrefabsPlayerCars": the eight drivable cars, "PrefabsIAcars": the traffic cars, built once
//   (their meshes and materials are kept for the process);
// - "PrefabsRoads": the plans of every road segment for day and night, and one segment of each kind;
// - "PrefabsList": the race's template lists (kept: the race scenes use this one);
// - "MusicSource": the music player with the menu and race tracks (kept; starts the menu music).
// Built copies of the first four are thrown away at the end of the frame; the renderer readies the
// draws of their materials in that frame's picture.
void RegisterLoadingTemplates(engine::Engine& engine);
