#pragma once
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

class HUD;

// A driver for demos, soak runs and benchmarks. It only presses the HUD's controls (or tilts the
// device in tilt steering), as a player would: it accelerates, picks the lane with the most time
// before reaching what is ahead (rays forward from the player car along every lane), steers towards
// it, brakes when boxed in and sounds the horn at a car close ahead. It can still crash.
// HUD adds it to the in-game panel while `enabled` is set (the --autopilot switch).
class Autopilot : public engine::Component {
public:
    static inline bool enabled = false;

    // This frame's controls, added to `hud`'s flags. Called by HUD during `play`.
    void Drive(HUD& hud);

    void Awake() override;
    void OnDestroy() override;

    // Tuning.
    float lookAhead = 90.f;        // metres of road looked at per lane
    float hornDistance = 22.f;     // a car this close ahead in our lane gets the horn
    float hornCooldown = 2.f;      // seconds between horn presses
    float brakeTimeToReach = 0.9f; // brake when the car ahead is this close in seconds and no lane is better
    float steerDeadBand = 0.25f;   // metres around the lane centre where the wheel is left alone
    float tiltForFullLock = 0.34f; // device x tilt that gives a full steering axis
    // What the rays may hit; everything but the GUI layer and IgnoreRaycast unless set.
    std::uint32_t obstacleMask = 0;

    // Last decision, for tests and logs.
    int currentLane = -1;
    int targetLane = -1;
    float clearAhead = 0; // seconds before reaching what is ahead in the current lane

private:
    // Seconds before reaching the first car ahead in lane `lane` (capped), and its distance.
    float TimeToReach(int lane, float laneWidth, const engine::Vector3& carPos, float carSpeed, float& distance,
                      bool& isCar);

    float hornTimer_ = 0;
    bool tilted_ = false;
    engine::Transform* carRoot_ = nullptr;
    std::vector<engine::RaycastHit> hits_; // reused by every ray
};
