#pragma once
#include <nlohmann/json.hpp>

// The race section of the run report: {"state", "states_entered", "mode", "night", "circuit", "score",
// "distance", "timer", "health", "overtakes", "checkpoints", "high_speed_total", "opposite_distance",
// "coins_earned", "crashes", "max_kph", "segments_placed", "segments_alive", "road_kinds",
// "traffic_active_max", "traffic_spawned", "traffic_crashed", "overtakes_oncoming", and in race mode
// "rival_gap" (player z - rival z at the end) and "player_won"} of the current or last race; null when
// no race ran in this process.
nlohmann::ordered_json RaceReport();
