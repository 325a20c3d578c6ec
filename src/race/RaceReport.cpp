/*
 * Builds the race section of the run report as JSON from the shared RaceStats, without changing
 * them. Only the count of living road segments is taken from the scene, at the moment of the call.
 */
#include "race/RaceReport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "race/RaceStats.h"

nlohmann::ordered_json RaceReport() {
    const RaceStats& s = RaceStats::Current();
    // A null pointer converts to JSON null, which callers must tell apart from an object.
    if (!s.raceRan) return nullptr;
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (eGameState state : s.statesEntered) states.push_back(ToString(state));
    nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
    for (eRoadType kind : s.roadKinds) kinds.push_back(ToString(kind));
    // Stays 0 when no engine exists, since the tag search needs a scene.
    int alive = 0;
    if (engine::Engine::CurrentOrNull())
        alive = static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Road").size());

    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the output.
    nlohmann::ordered_json r;
    r["state"] = ToString(s.state);
    r["states_entered"] = std::move(states);
    r["mode"] = ToString(s.mode);
    r["night"] = s.night;
    r["circuit"] = s.circuit;
    r["score"] = s.score;
    r["distance"] = s.distance;
    r["timer"] = s.timer;
    r["health"] = s.health;
    r["overtakes"] = s.overtakes;
    r["checkpoints"] = s.checkpoints;
    r["high_speed_total"] = s.highSpeedTotal;
    r["opposite_distance"] = s.oppositeDistance;
    r["coins_earned"] = s.coinsEarned;
    r["crashes"] = s.crashes;
    r["max_kph"] = s.maxKph;
    r["segments_placed"] = s.segmentsPlaced;
    r["segments_alive"] = alive;
    r["road_kinds"] = std::move(kinds);
    r["traffic_active_max"] = s.trafficActiveMax;
    r["traffic_spawned"] = s.trafficSpawned;
    r["traffic_crashed"] = s.trafficCrashed;
    r["overtakes_oncoming"] = s.overtakesOncoming;
    // Outside race mode both keys are absent rather than zero or false, so a reader must check
    // "mode" first.
    if (s.mode == eGameMode::Race) {
        r["rival_gap"] = s.rivalGap;
        r["player_won"] = s.playerWon;
    }
    return r;
}
