#pragma once
#include "engine/core/Math.h"
#include "world/IACarSpawnerOptions.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// The traffic's scene values, from data/traffic.json.
struct TrafficTuning {
    int maxIACarPool = 0;
    // Lanes 1..4 along +z; the oncoming lanes of a two-way road take the factor.
    std::array<float, 4> laneVelocity{};
    float oncomingVelocityFactor = 0;
    // Traffic cars: what their detection rays see, and their engine loop.
    std::uint32_t carMask = 0;
    float engineVolume = 0;
    float audioMinDistance = 0;
    float audioMaxDistance = 0;
    // Spawner: what its free-spot test sees, the two option sets and its trigger volume.
    std::uint32_t spawnerMask = 0;
    IACarSpawnerOptions raceModeOptions;
    IACarSpawnerOptions timeModeOptions;
    engine::Vector3 triggerCenter{0}, triggerSize{0};
    // The removal volume behind the player's car (car space).
    engine::Vector3 removalCenter{0}, removalSize{0};
};

// Parses the table; empty (with `error` set) when a value is missing or of the wrong kind. Layer masks
// are lists of layer names; unknown names are an error.
[[nodiscard]] std::optional<TrafficTuning> ParseTrafficTuning(std::string_view text, std::string& error);
std::filesystem::path TrafficTuningPath();
// data/traffic.json, read once; an unreadable file is logged and gives all zeros (no traffic).
const TrafficTuning& TrafficTunings();

} // namespace content
