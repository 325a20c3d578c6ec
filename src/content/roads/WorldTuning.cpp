/*
 * Reads the world's tuning values from a JSON file on top of built-in defaults. Small readers
 * fetch one value each and hand back a fallback when the key is absent; Load passes each field's
 * present value as that fallback, so a file need only list what it changes. Errors travel as
 * exceptions inside Load and leave it as false plus a message. Get does the loading once, on first
 * use, and the rest of the program shares that one read-only result.
 */
#include "content/roads/WorldTuning.h"

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Only an absent key gives the fallback. A key that is present with another type, null included,
// throws, so a typing slip in the file is reported instead of being ignored.
float Num(const Json& o, const char* key, float fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

int Int(const Json& o, const char* key, int fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // A number written with a decimal point is refused too: 3.0 is stored as a float, not an
    // integer.
    if (!it->is_number_integer()) throw std::runtime_error(std::string("\"") + key + "\" must be a whole number");
    return it->get<int>();
}

engine::Color Rgb(const Json& o, const char* key, engine::Color fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_array() || it->size() != 3) throw std::runtime_error(std::string("\"") + key + "\" must be [r, g, b]");
    // Channels are read as ints, so a fraction such as 0.9 is cut to 0; a string in the array
    // throws.
    return engine::Color::Rgb((*it)[0].get<int>(), (*it)[1].get<int>(), (*it)[2].get<int>());
}

engine::Vector3 Vec(const Json& o, const char* key, engine::Vector3 fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_array() || it->size() != 3) throw std::runtime_error(std::string("\"") + key + "\" must be [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Returns a reference either into `o`, valid as long as that document lives, or to the static
// empty object. A section that is missing or not an object thus reads as empty, and all its values
// fall back without an error.
const Json& Obj(const Json& o, const char* key) {
    static const Json empty = Json::object();
    auto it = o.find(key);
    return it != o.end() && it->is_object() ? *it : empty;
}

// `l` is taken by value: it brings the fallbacks in and carries the result out.
WorldTuning::LightSpec ReadLight(const Json& o, WorldTuning::LightSpec l) {
    l.euler = Vec(o, "euler", l.euler);
    l.intensity = Num(o, "intensity", l.intensity);
    l.color = Rgb(o, "color", l.color);
    return l;
}

// Four views, the same number Load demands of a file that brings its own.
std::vector<Camara> DefaultCameras() {
    return {{2.1f, 5, 5.5f, true, "CLOSE VIEW"},
            {3.4f, 9, 8, true, "CHASE VIEW"},
            {6, 16, 12, true, "FAR VIEW"},
            {10, 24, 15, false, "HIGH VIEW"}};
}

} // namespace

std::filesystem::path WorldTuning::DefaultPath() { return engine::DataPaths::GameFile("world.json"); }

// `t` must hold usable defaults on entry. Fields are overwritten one by one as they are read, so
// after a failure `t` may be a mix of old and new values and should be dropped; `error` is written
// only on failure.
bool WorldTuning::Load(const std::filesystem::path& path, WorldTuning& t, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    try {
        const Json root = Json::parse(in);
        const Json& road = Obj(root, "road");
        t.roadWidth = Num(road, "width", t.roadWidth);
        t.lanes = Int(road, "lanes", t.lanes);
        t.segmentLength = Num(road, "segmentLength", t.segmentLength);
        t.shoulder = Num(road, "shoulder", t.shoulder);
        t.railOffset = Num(road, "railOffset", t.railOffset);
        // Raised to 1 when the file gives 0 or less, where the checks further down reject the file
        // instead.
        t.sceneryChunks = std::max(1, Int(road, "sceneryChunks", t.sceneryChunks));
        t.nightGroundCell = Num(road, "nightGroundCell", t.nightGroundCell);
        t.nightGroundCellDistance = Num(road, "nightGroundCellDistance", t.nightGroundCellDistance);
        if (t.nightGroundCell < 0.5f) throw std::runtime_error("\"road.nightGroundCell\" must be at least 0.5");
        if (t.nightGroundCellDistance <= 0)
            throw std::runtime_error("\"road.nightGroundCellDistance\" must be above 0");
        t.fineDetailSize = Num(road, "fineDetailSize", t.fineDetailSize);
        t.fineDetailChunks = Int(road, "fineDetailChunks", t.fineDetailChunks);
        t.fineDetailDistance = Num(road, "fineDetailDistance", t.fineDetailDistance);
        if (t.fineDetailSize < 0 || t.fineDetailChunks < 1 || t.fineDetailDistance <= 0)
            throw std::runtime_error(
                "\"road.fineDetailSize\" must be at least 0, \"road.fineDetailChunks\" at least 1 and "
                "\"road.fineDetailDistance\" above 0");

        // The list is replaced as a whole, not merged: a number left out of a view becomes 0, not
        // the default view's value.
        if (auto it = root.find("cameras"); it != root.end()) {
            if (!it->is_array() || it->size() != 4) throw std::runtime_error("\"cameras\" must list four views");
            t.cameras.clear();
            for (const Json& c : *it) {
                Camara v;
                v.Altura = Num(c, "Altura", 0);
                v.Inclinacion = Num(c, "Inclinacion", 0);
                v.DesplazamientoZ = Num(c, "DesplazamientoZ", 0);
                // value() throws if the entry is not an object or the key holds another type,
                // which fails the whole load.
                v.PlayerPos = c.value("PlayerPos", false);
                v.label = c.value("label", std::string());
                t.cameras.push_back(v);
            }
        }
        const Json& cam = Obj(root, "camera");
        t.fieldOfView = Num(cam, "fieldOfView", t.fieldOfView);
        t.nearClipPlane = Num(cam, "nearClipPlane", t.nearClipPlane);
        t.farClipPlane = Num(cam, "farClipPlane", t.farClipPlane);

        const Json& fog = Obj(root, "fog");
        const Json& day = Obj(fog, "day");
        t.dayFog = {Num(day, "start", t.dayFog.start), Num(day, "end", t.dayFog.end)};
        const Json& night = Obj(fog, "night");
        t.nightFog = {Num(night, "start", t.nightFog.start), Num(night, "end", t.nightFog.end)};
        t.nightFogColor = Rgb(night, "color", t.nightFogColor);
        t.nightSky = Rgb(root, "nightSky", t.nightSky);
        t.sun = ReadLight(Obj(root, "sun"), t.sun);
        t.moon = ReadLight(Obj(root, "moon"), t.moon);

        const Json& sl = Obj(root, "streetLights");
        auto& s = t.streetLights;
        s.spacing = Num(sl, "spacing", s.spacing);
        s.ahead = Int(sl, "ahead", s.ahead);
        s.behind = Int(sl, "behind", s.behind);
        s.height = Num(sl, "height", s.height);
        s.armReach = Num(sl, "armReach", s.armReach);
        s.range = Num(sl, "range", s.range);
        s.intensity = Num(sl, "intensity", s.intensity);
        s.color = Rgb(sl, "color", s.color);
        s.flareSize = Num(sl, "flareSize", s.flareSize);
        // Checked after reading, so the test covers the value in effect, whether it came from the
        // file or from the defaults.
        if (s.spacing <= 0) throw std::runtime_error("\"streetLights.spacing\" must be positive");

        const Json& tl = Obj(root, "tunnelLights");
        t.tunnelLights.spacing = Num(tl, "spacing", t.tunnelLights.spacing);
        t.tunnelLights.pointLightEvery = std::max(1, Int(tl, "pointLightEvery", t.tunnelLights.pointLightEvery));
        t.tunnelLights.range = Num(tl, "range", t.tunnelLights.range);
        t.tunnelLights.intensity = Num(tl, "intensity", t.tunnelLights.intensity);

        // Names are merged by key: those already in the map stay unless the file repeats them. An
        // entry that is not a string is skipped, not reported.
        for (auto& [k, v] : Obj(root, "placeNames").items())
            if (v.is_string()) t.placeNames[k] = v.get<std::string>();
        t.carShadowAlpha = Num(Obj(root, "carShadow"), "alpha", t.carShadowAlpha);
    } catch (const std::exception& e) {
        // Parse errors, wrong types and the range checks above all end here, with the path put in
        // front so the log names the file.
        error = path.string() + ": " + e.what();
        return false;
    }
    return true;
}

const WorldTuning& WorldTuning::Get() {
    // A function-local static is initialised once, even if several threads call at the same time.
    // Later edits to the file have no effect until the program is started again.
    static const WorldTuning tuning = [] {
        WorldTuning t;
        t.cameras = DefaultCameras();
        std::string error;
        // Loading works on a copy, so a file that fails halfway leaves `t` with the untouched
        // defaults to return.
        WorldTuning loaded = t;
        if (Load(DefaultPath(), loaded, error)) return loaded;
        engine::Log::Error("world tuning: " + error);
        return t;
    }();
    return tuning;
}

// A key with no entry is returned as it stands, so the caller gets some text to show even when the
// file names no places.
std::string WorldTuning::PlaceName(const std::string& key) const {
    auto it = placeNames.find(key);
    return it != placeNames.end() ? it->second : key;
}
