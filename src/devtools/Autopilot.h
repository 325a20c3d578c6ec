#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "hud/HudDriver.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine
class Game;
class HUD;

// A driver for demos, soak runs and benchmarks. It only presses the HUD's controls (or tilts the
// device in tilt steering), as a player would, and sees the road through rays cast along it: a row of
// them across the road, starting a little behind the car (its mirrors) and reaching well ahead.
// From what they hit it keeps the cars it can see, with their speed and drift across lanes, and then
//  - picks the lane with the most time before it would have to brake, changing only into a lane that
//    is free alongside, one lane at a time, and turning back when a lane closes under it;
//  - keeps its speed to what it can stop in before the car ahead in any lane it covers;
//  - passes a neighbour with its wheels towards the far side of its own lane;
//  - in two-way races uses the oncoming half only when it is empty far ahead;
//  - sounds the horn at a slow car close ahead when it stays behind it.
// It can still crash: it cannot know when a car beside it decides to change lanes.
// HUD adds it to the in-game panel while it is enabled (the --autopilot switch). That copy also
// leaves a second one on an object of its own ("Autopilot") that answers the revive offer, which
// outlives the in-game panel: it taps the coin button when it is enabled, else "no", by a touch at the
// button's point on the "GUI Camera"'s screen.
class Autopilot : public HudDriver {
public:
    // How it drives: `careful` keeps a safe distance and gives way; `hard` races, following closely,
    // braking late and cutting into gaps and oncoming lanes a careful driver would leave.
    enum class Skill { careful, hard };

    static inline Skill skill = Skill::careful; // of every copy made from now on
    // "careful" or "hard"; false (and `out` untouched) for anything else.
    [[nodiscard]] static bool ParseSkill(std::string_view name, Skill& out);
    static constexpr const char* kReviveWatcherName = "Autopilot";

    // Whether every in-game panel from now on gets an autopilot.
    static void Enable(bool on);
    static bool Enabled();

    void Drive(HUD& hud) override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Tuning.
    float lookAhead = 240.f;       // metres of road looked at ahead
    float lookBehind = 25.f;       // metres behind the car the rays start (the mirrors)
    float hornDistance = 22.f;     // a slow car this close ahead in our lane gets the horn
    float hornCooldown = 2.f;      // seconds between horn presses
    float brakeMargin = 5.f;       // metres kept to the car ahead once matched to its speed...
    float headway = 0.25f;         // ...plus this many seconds of our speed
    float reactionTime = 0.35f;    // seconds counted before the brakes bite
    float changeTime = 1.1f;       // seconds a lane change takes, side gap counted over it
    float oncomingMinTime = 3.5f;  // seconds clear ahead before entering an oncoming lane
    float steerDeadBand = 0.25f;   // metres around the target line where the wheel is left alone
    float passOffset = 0.5f;       // metres towards the far side of the lane when passing a neighbour
    float tiltForFullLock = 0.34f; // device x tilt that gives a full steering axis
    float reviveTapDelay = 1.2f;   // seconds a player takes to read the revive offer
    float laneLoyalty = 0.6f;      // score a lane change must beat to be worth it
    // What the rays may hit; everything but the GUI layer and IgnoreRaycast unless set.
    std::uint32_t obstacleMask = 0;

    // Last decision, for tests and logs.
    int currentLane = -1;
    int targetLane = -1;
    float clearAhead = 0; // seconds before we would have to brake in the current lane
    bool braking = false;
    bool coasting = false;
    int carsSeen = 0;
    int reviveTaps = 0; // taps on the revive panel so far

    // Seconds before braking is needed for a car `gap` metres ahead closing at `closing` m/s, when
    // the brakes take `decel` m/s². Negative once it is too late; large when not closing.
    static float TimeBeforeBraking(float gap, float closing, float decel, float margin, float reaction);

private:
    // A car seen by the rays this frame.
    struct Seen {
        const engine::Collider* collider = nullptr;
        float x = 0, z = 0, halfLength = 0, halfWidth = 0;
        float vz = 0, vx = 0;
        bool traffic = false;    // a traffic car (not crashed), as opposed to a loose body
        bool threatened = false; // something is inside its braking reach: it is about to brake hard
    };
    // What a lane holds as seen from the player car.
    struct LaneView {
        float gap = 1e9f;      // metres from our nose to the nearest car ahead
        float closing = 0;     // how fast we close on it
        float timeFree = 1e9f; // seconds before braking for it
        bool blocked = false;  // something alongside, or too close to move in now
        float rearTime = 1e9f; // seconds before a faster car behind reaches our tail
        bool alongside = false;
    };

    void Look(const engine::Vector3& carPos, float width, int rays);
    // Marks the traffic cars that have something within their own braking reach.
    void MarkThreatened();
    LaneView View(int lane, float laneWidth, const engine::Vector3& pos, float vz, float halfLength, float decel) const;
    void AnswerRevive();
    void LogCrash(const engine::Vector3& pos, const engine::Vector3& velocity, float laneWidth) const;

    float hornTimer_ = 0;
    bool tilted_ = false;
    engine::Transform* carRoot_ = nullptr;
    std::vector<engine::RaycastHit> hits_; // reused by every ray
    static constexpr int kMaxSeen = 48;
    std::array<Seen, kMaxSeen> seen_{};
    std::array<Seen, kMaxSeen> previous_{};
    int previousCount_ = 0;
    float lastHealth_ = -1;
    engine::Vector3 lastPos_{0}, lastVelocity_{0}; // last frame's, for the crash log
    int lastTarget_ = -1;
    bool lastBraking_ = false, lastCoasting_ = false;
    engine::Ref<Game> game_;     // the race the revive offers come from (watcher copy only)
    float revivePanelTime_ = -1; // how long the revive offer has been up (watcher copy only)
    float nextTapTime_ = 0;
};
