#pragma once
#include "engine/physics/RaycastHit.h"

#include <vector>

class CarController;

// The driver of the rival car of race mode: fills its CarController's Inputer every frame. It drives
// flat out, looks ahead with three rays (centre and both sides of its box), brakes when it leads the
// player and something is close ahead, steers around traffic to its chosen side, and late in the race
// (z beyond 1503) cuts in front of a player who is about to pass it. The speed coupling to the player
// lives in CarController's wheel and movement steps.
class RivalDriver {
public:
    RivalDriver() { hits_.reserve(16); }

    // This frame's input of `car` (the rival: IsPlayerCar false).
    void updateInputIACarRace(CarController& car);
    // Distance to what is ahead: the z gap to a traffic car ahead, or the gap + 100 for the player's
    // car (so results of 100 and more mean the player); 0 when nothing is within the look-ahead.
    float detectForwardCars(CarController& car);

    // z beyond which the rival may cut in front of the player.
    static constexpr float CutInZ = 1503.f;

private:
    // Race result for the report: the gap while the race runs and once more when it has ended.
    void Record(CarController& car);

    std::vector<engine::RaycastHit> hits_; // reused by every ray
    bool recordedEnd_ = false;
};
