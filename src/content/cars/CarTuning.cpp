/*
 * Reads the car tuning JSON into a CarTuningTable and checks it on the way, so a broken table is
 * refused as a whole and never half used. CarTunings opens the file on its first call and hands
 * the text to ParseCarTuning, which parses it and passes the tree to Build. Build throws at the
 * first rule that fails, and ParseCarTuning turns the exception into an error string. The result
 * stays in a function static that later calls share.
 */
#include "content/cars/CarTuning.h"

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

// Thrown for the rules checked here, while nlohmann throws its own exceptions for missing keys and
// wrong types. ParseCarTuning catches the two separately, since neither derives from the other.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Build casts a car's index in this list to ePlayerCarType, so the order must match the enum, and
// a new car needs an entry here as well as in the JSON.
constexpr const char* kCarNames[] = {"CarPontiac", "CarShelby", "CarMercedes", "CarMcLaren",
                                     "CarBugatti", "CarCamaro", "CarTransAm",  "CarAston"};

float Positive(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) throw TableError(where + ": '" + key + "' missing");
    const float v = j[key].get<float>();
    // The test runs on the narrowed float, so a tiny number such as 1e-60 has become 0 by now and
    // is refused.
    if (!(v > 0)) throw TableError(where + ": '" + key + "' must be above 0");
    return v;
}

engine::Color ColorOf(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) throw TableError(where + ": a colour is [r, g, b] in 0..255");
    return engine::Color::Rgb(j[0].get<int>(), j[1].get<int>(), j[2].get<int>());
}

CarTuningTable Build(const Json& root) {
    CarTuningTable table;
    const Json& w = root.at("wheels");
    table.wheels.suspensionDistance = Positive(w, "suspensionDistance", "wheels");
    table.wheels.spring = Positive(w, "spring", "wheels");
    table.wheels.damper = Positive(w, "damper", "wheels");
    table.wheels.targetPosition = Positive(w, "targetPosition", "wheels");
    table.wheels.forwardStiffness = Positive(w, "forwardStiffness", "wheels");
    table.wheels.sidewaysStiffness = Positive(w, "sidewaysStiffness", "wheels");
    table.wheels.wheelMass = Positive(w, "wheelMass", "wheels");

    const Json& cars = root.at("cars");
    if (!cars.is_array() || cars.size() != std::size(kCarNames)) throw TableError("'cars' must list the eight cars");
    for (size_t i = 0; i < cars.size(); ++i) {
        const Json& c = cars[i];
        CarTuning t;
        t.type = static_cast<ePlayerCarType>(i);
        const std::string where = kCarNames[i];
        // The position in the file decides the enum value, so the type name must agree with it:
        // two swapped entries fail here instead of trading their tuning.
        if (c.value("type", std::string()) != where) throw TableError("car " + std::to_string(i) + " must be " + where);
        t.name = c.value("name", where);
        t.mass = Positive(c, "mass", where);
        t.drag = c.value("drag", 0.f);
        t.wheelRadius = Positive(c, "wheelRadius", where);
        for (const Json& g : c.at("gearRatios")) t.gearRatios.push_back(g.get<float>());
        if (t.gearRatios.empty()) throw TableError(where + ": no gears");
        // Each ratio must be strictly below the one before: 3, 2, 1.5 passes, while 3, 2, 2 throws
        // at g = 2. A single gear skips the loop.
        for (size_t g = 1; g < t.gearRatios.size(); ++g)
            if (!(t.gearRatios[g] < t.gearRatios[g - 1]))
                throw TableError(where + ": gear ratios must fall, first gear first");
        t.force = Positive(c, "force", where);
        t.minRPM = Positive(c, "minRPM", where);
        t.maxRPM = Positive(c, "maxRPM", where);
        if (!(t.minRPM < t.maxRPM)) throw TableError(where + ": minRPM must be below maxRPM");
        t.breakForce = Positive(c, "breakForce", where);
        t.handlingForce = Positive(c, "handlingForce", where);
        for (const Json& p : c.at("paints")) t.paints.push_back(ColorOf(p, where));
        if (t.paints.size() < 4) throw TableError(where + ": at least four paints");
        t.rivalPaint = ColorOf(c.at("rivalPaint"), where);
        table.cars.push_back(std::move(t));
    }
    return table;
}

} // namespace

// The pointer goes into the cars vector, so it holds only while the table lives and the vector is
// unchanged.
const CarTuning* CarTuningTable::Find(ePlayerCarType type) const {
    for (const CarTuning& c : cars)
        if (c.type == type) return &c;
    return nullptr;
}

std::optional<CarTuningTable> ParseCarTuning(std::string_view text, std::string& error) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        return Build(root);
    } catch (const TableError& e) {
        error = e.what();
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::filesystem::path CarTuningPath() { return engine::DataPaths::GameFile("cars.json"); }

const CarTuningTable& CarTunings() {
    static const CarTuningTable table = [] {
        std::ifstream in(CarTuningPath());
        std::string error = "cannot be read";
        std::optional<CarTuningTable> parsed;
        if (in.is_open()) {
            std::stringstream text;
            text << in.rdbuf();
            parsed = ParseCarTuning(text.str(), error);
        }
        if (!parsed) {
            engine::Log::Error("car tuning " + CarTuningPath().string() + ": " + error);
            // The empty table is kept for the rest of the run, as the static is set only once:
            // Find then returns null for every type and the wheel values are all 0.
            return CarTuningTable{};
        }
        return std::move(*parsed);
    }();
    return table;
}

} // namespace content
