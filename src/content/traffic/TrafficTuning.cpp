/*
 * Turns the traffic JSON text into one TrafficTuning value that stays the same for the rest of the
 * run. The small helpers throw when a value is missing or of the wrong kind, and
 * ParseTrafficTuning turns whatever they throw into an error text and an empty result.
 * TrafficTunings reads the file, logs such an error and falls back to a zeroed table, so its
 * callers need no error path of their own.
 */
#include "content/traffic/TrafficTuning.h"

#include "content/TuningJson.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

using tuning::Member;
using tuning::Number;
using tuning::Vec3;
using tuning::Whole;

// ORs the bits of the listed layers together, so order and repeated names make no difference and
// an empty list gives 0.
std::uint32_t Mask(const Json& object, const char* key) {
    const Json& v = Member(object, key);
    if (!v.is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list of layer names");
    std::uint32_t mask = 0;
    for (const Json& name : v) {
        // An entry that is not a string becomes -1 and so fails the same check as an unknown name.
        const int layer = name.is_string() ? engine::Layers::NameToLayer(name.get<std::string>()) : -1;
        if (layer < 0) throw std::runtime_error(std::string("\"") + key + "\" names an unknown layer");
        mask |= engine::Layers::Mask(layer);
    }
    return mask;
}

IACarSpawnerOptions Options(const Json& object, const char* key) {
    const Json& o = Member(object, key);
    IACarSpawnerOptions options;
    options.CantidadAutos = Whole(o, "CantidadAutos");
    options.LargoRoad = Whole(o, "LargoRoad");
    // Zero cars is a valid setting, but a road length of zero is refused.
    if (options.CantidadAutos < 0 || options.LargoRoad <= 0)
        throw std::runtime_error(std::string("\"") + key + "\" needs CantidadAutos >= 0 and LargoRoad > 0");
    return options;
}

} // namespace

std::optional<TrafficTuning> ParseTrafficTuning(std::string_view text, std::string& error) {
    try {
        const Json root = Json::parse(text);
        TrafficTuning t;
        t.maxIACarPool = Whole(Member(root, "pool"), "MaxIACarPool");
        const Json& lanes = Member(root, "lanes");
        const Json& speeds = Member(lanes, "LaneVelocity");
        // The size check keeps the indexing below inside the JSON list.
        if (!speeds.is_array() || speeds.size() != t.laneVelocity.size())
            throw std::runtime_error("\"LaneVelocity\" is not four numbers");
        for (size_t i = 0; i < t.laneVelocity.size(); ++i) {
            // Tested by hand because the JSON library would convert true or false to 1 or 0
            // without complaint.
            if (!speeds[i].is_number()) throw std::runtime_error("\"LaneVelocity\" is not four numbers");
            t.laneVelocity[i] = speeds[i].get<float>();
        }
        t.oncomingVelocityFactor = Number(lanes, "OncomingVelocityFactor");
        const Json& car = Member(root, "car");
        t.carMask = Mask(car, "m_mask");
        t.engineVolume = Number(car, "engineVolume");
        t.audioMinDistance = Number(car, "audioMinDistance");
        t.audioMaxDistance = Number(car, "audioMaxDistance");
        const Json& spawner = Member(root, "spawner");
        t.spawnerMask = Mask(spawner, "m_mask");
        t.raceModeOptions = Options(spawner, "RaceModeOptions");
        t.timeModeOptions = Options(spawner, "TimeModeOptions");
        t.triggerCenter = Vec3(spawner, "triggerCenter");
        t.triggerSize = Vec3(spawner, "triggerSize");
        const Json& removal = Member(root, "removal");
        t.removalCenter = Vec3(removal, "center");
        t.removalSize = Vec3(removal, "size");
        return t;
    } catch (const std::exception& e) {
        // Catches the JSON library's syntax errors as well as the helpers' own. The half-filled
        // table is dropped, and `error` is written on this path alone.
        error = e.what();
        return std::nullopt;
    }
}

std::filesystem::path TrafficTuningPath() { return engine::DataPaths::GameFile("traffic.json"); }

const TrafficTuning& TrafficTunings() {
    // The lambda runs on the first call, and its result is kept even when it failed, so later
    // edits to the file show after a restart.
    static const TrafficTuning tuning = [] {
        const std::filesystem::path path = TrafficTuningPath();
        std::ifstream in(path);
        std::stringstream text;
        if (in) text << in.rdbuf();
        // Set beforehand because the parser, which otherwise supplies the text, is not run when
        // the file cannot be opened.
        std::string error = in ? std::string() : "cannot be read";
        std::optional<TrafficTuning> parsed;
        if (in) parsed = ParseTrafficTuning(text.str(), error);
        if (!parsed) {
            engine::Log::Error("traffic tuning " + path.string() + ": " + error);
            return TrafficTuning{};
        }
        return *parsed;
    }();
    return tuning;
}

} // namespace content
