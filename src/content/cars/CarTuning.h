#pragma once
#include "engine/core/Math.h"
#include "race/Enums.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The driving values of one car template, from data/cars.json.
struct CarTuning {
    ePlayerCarType type = ePlayerCarType::CarPontiac;
    std::string name;
    // Rigid body.
    float mass = 0;
    float drag = 0;
    // Wheels (suspension travel, spring and tyre grip are shared by every car).
    float wheelRadius = 0;
    // Engine, brakes, steering: the base values the upgrade levels build on.
    std::vector<float> gearRatios;
    float force = 0;
    float minRPM = 0;
    float maxRPM = 0;
    float breakForce = 0;
    float handlingForce = 0;
    // Paints the player can choose, then the rival's.
    std::vector<engine::Color> paints;
    engine::Color rivalPaint;
};

// Values every car shares.
struct WheelTuning {
    float suspensionDistance = 0;
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
    float forwardStiffness = 0;
    float sidewaysStiffness = 0;
    float wheelMass = 0;
};

struct CarTuningTable {
    WheelTuning wheels;
    std::vector<CarTuning> cars; // in ePlayerCarType order
    // Null when the table has no car of that type.
    const CarTuning* Find(ePlayerCarType type) const;
};

// Parses the table; empty (with `error` set) when the text is not a valid table of all eight cars.
[[nodiscard]] std::optional<CarTuningTable> ParseCarTuning(std::string_view text, std::string& error);
std::filesystem::path CarTuningPath();
// data/cars.json, read once; an unreadable file is logged and gives an empty table.
const CarTuningTable& CarTunings();

} // namespace content
