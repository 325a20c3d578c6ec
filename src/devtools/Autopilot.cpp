#include "devtools/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "hud/HUD.h"
#include "menus/EffectButton.h"
#include "menus/GuiRay.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kFree = 8.f;        // seconds; more than this counts as an open lane
constexpr float kRayHeight = 0.6f;  // above the road, below the roofs of the traffic
constexpr int kRays = 12;           // across the road: closer than a car's width, so none slips through
constexpr float kSideMargin = 0.3f; // metres added to every car's width when asking which lanes it covers
constexpr float kEndGap = 3.f;      // metres kept free in front of and behind us when moving in
constexpr float kMaxDrift = 2.f;    // traffic drifts across at 1.5 m/s; a faster reading is a pool reuse
constexpr int kTapFinger = 7;       // a finger of its own, so it never lifts a real one
constexpr int kMaxLanes = 8;
// Traffic brakes hard (losing half its speed in a third of a second) while anything is within this
// reach ahead of its tail, plus its own length; oncoming cars look twice as far.
constexpr float kTrafficReach = 30.f;
constexpr float kThreatenedSpeed = 0.5f; // what is left of a threatened car's speed when we get there

// The traffic controller of the car a collider belongs to, if any.
IACarController* TrafficOf(const engine::Collider& collider) {
    for (engine::Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* ia = t->gameObject().GetComponent<IACarController>()) return ia;
    return nullptr;
}
} // namespace

float Autopilot::TimeBeforeBraking(float gap, float closing, float decel, float margin, float reaction) {
    if (closing <= 0.f) return gap > margin ? 1e9f : -1.f;
    const float needed = closing * reaction + closing * closing / (2.f * std::max(decel, 1.f)) + margin;
    return (gap - needed) / closing;
}

namespace {
void AttachAutopilot(GameObject& panel) { panel.AddComponent<Autopilot>(); }
} // namespace

void Autopilot::Enable(bool on) { HudDriver::attach = on ? &AttachAutopilot : nullptr; }

bool Autopilot::Enabled() { return HudDriver::attach == &AttachAutopilot; }

bool Autopilot::ParseSkill(std::string_view name, Skill& out) {
    if (name == "careful")
        out = Skill::careful;
    else if (name == "hard")
        out = Skill::hard;
    else
        return false;
    return true;
}

void Autopilot::Awake() {
    hits_.reserve(32);
    if (skill == Skill::hard) {
        // A racer's margins: it trusts its brakes, reads the traffic late and takes any gap.
        brakeMargin = 2.5f;
        headway = 0.08f;
        reactionTime = 0.15f;
        changeTime = 0.8f;
        oncomingMinTime = 2.2f;
        laneLoyalty = 0.25f;
    }
    if (obstacleMask == 0) {
        obstacleMask = engine::Layers::DefaultRaycastMask;
        if (int gui = engine::Layers::NameToLayer("GUI"); gui >= 0) obstacleMask &= ~engine::Layers::Mask(gui);
    }
    // The in-game panel goes when the race stops for the revive offer, so the answer to that offer
    // comes from a copy on an object of its own, made once per race scene.
    if (GetComponent<HUD>() && !GameObject::Find(kReviveWatcherName))
        GameObject::Create(kReviveWatcherName)->AddComponent<Autopilot>();
}

void Autopilot::OnDestroy() {
    // Leave the device level for whoever drives next.
    if (tilted_) engine::Input::setAcceleration(Vector3(0));
}

// ------------------------------------------------------------------------------------------- seeing

void Autopilot::Look(const Vector3& carPos, float width, int rays) {
    const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
    previous_ = seen_;
    previousCount_ = carsSeen;
    carsSeen = 0;
    for (int i = 0; i < rays; ++i) {
        const Vector3 origin(width * (static_cast<float>(i) + 0.5f) / static_cast<float>(rays), kRayHeight,
                             carPos.z - lookBehind);
        engine::Physics::RaycastAll(origin, Vector3(0, 0, 1), hits_, lookBehind + lookAhead, obstacleMask, false);
        for (const engine::RaycastHit& hit : hits_) {
            const engine::Collider* collider = hit.collider;
            if (!collider || collider->isTrigger()) continue;
            if (carRoot_ && collider->transform().root() == carRoot_) continue;
            bool known = false;
            for (int k = 0; k < carsSeen && !known; ++k) known = seen_[static_cast<size_t>(k)].collider == collider;
            if (known || carsSeen >= kMaxSeen) continue;
            // Only moving things are traffic; the road's own scenery is left to the road. Traffic cars
            // that have not crashed have no body: they are moved along their lane at their own speed.
            engine::Rigidbody* body = hit.rigidbody ? hit.rigidbody : collider->attachedRigidbody();
            IACarController* ia = TrafficOf(*collider);
            if (!body && !ia) continue;

            Seen s;
            s.collider = collider;
            const Vector3 centre = collider->worldCenter();
            s.x = centre.x;
            s.z = centre.z;
            s.halfLength = 2.3f;
            s.halfWidth = 1.f;
            if (auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
                const Vector3 scale = collider->transform().lossyScale();
                s.halfLength = 0.5f * box->size().z * std::abs(scale.z);
                s.halfWidth = 0.5f * box->size().x * std::abs(scale.x);
            }
            s.traffic = ia && !ia->getCollision() && !body;
            if (s.traffic) {
                s.vz = ia->getVelocity();
                // Drift across, from where it was last frame.
                for (int k = 0; k < previousCount_; ++k) {
                    const Seen& p = previous_[static_cast<size_t>(k)];
                    if (p.collider != collider) continue;
                    const float vx = (s.x - p.x) / dt;
                    if (std::abs(vx) <= kMaxDrift && std::abs(s.z - p.z - s.vz * dt) < 2.f) s.vx = vx;
                    break;
                }
            } else {
                // Loose and maybe spinning: it covers its length every way.
                const Vector3 v = body ? body->velocity() : Vector3(0);
                s.vz = v.z;
                s.vx = std::clamp(v.x, -6.f, 6.f);
                s.halfWidth = s.halfLength = std::max(s.halfLength, s.halfWidth);
            }
            seen_[static_cast<size_t>(carsSeen++)] = s;
        }
    }
}

void Autopilot::MarkThreatened() {
    // A traffic car looks straight ahead along its own line: anything across that line within its reach
    // makes it brake far harder than we can. Seen from behind, its brake lights say as much.
    for (int a = 0; a < carsSeen; ++a) {
        Seen& car = seen_[static_cast<size_t>(a)];
        if (!car.traffic) continue;
        const float dir = car.vz >= 0 ? 1.f : -1.f;
        const float reach = (dir > 0 ? kTrafficReach : 2.f * kTrafficReach) + 2.f * car.halfLength;
        const float tail = car.z - dir * car.halfLength;
        for (int b = 0; b < carsSeen && !car.threatened; ++b) {
            if (a == b) continue;
            const Seen& other = seen_[static_cast<size_t>(b)];
            if (std::abs(other.x - car.x) > other.halfWidth + 0.2f) continue;
            const float ahead = dir * (other.z - tail) - other.halfLength;
            car.threatened = ahead > 0 && ahead < reach;
        }
    }
}

Autopilot::LaneView Autopilot::View(int lane, float laneWidth, const Vector3& pos, float vz, float halfLength,
                                    float decel) const {
    LaneView view;
    const float lo = laneWidth * static_cast<float>(lane);
    const float hi = lo + laneWidth;
    for (int k = 0; k < carsSeen; ++k) {
        const Seen& s = seen_[static_cast<size_t>(k)];
        // Where it may be while we change lanes: a drifting car covers every lane on its way.
        const float x1 = s.x + s.vx * changeTime;
        const float left = std::min(s.x, x1) - s.halfWidth - kSideMargin;
        const float right = std::max(s.x, x1) + s.halfWidth + kSideMargin;
        if (right <= lo || left >= hi) continue;

        const float frontGap = (s.z - s.halfLength) - (pos.z + halfLength);
        const float backGap = (pos.z - halfLength) - (s.z + s.halfLength);
        const float closing = vz - s.vz;
        if (frontGap < kEndGap && backGap < kEndGap) view.alongside = true;
        if (s.z > pos.z) {
            float free;
            if (s.vz < 0) {
                // Oncoming: braking does not help much, being out of its way in time does.
                free = frontGap / std::max(closing, 1.f) - changeTime - 1.2f;
            } else {
                const float speed = s.threatened ? s.vz * kThreatenedSpeed : s.vz;
                free = TimeBeforeBraking(frontGap, vz - speed, decel, brakeMargin + headway * std::max(vz, 0.f),
                                         reactionTime);
            }
            if (free < view.timeFree) {
                view.timeFree = free;
                view.gap = frontGap;
                view.closing = closing;
            }
            // Moving in right behind a car we are catching means braking at once.
            if (frontGap < kEndGap + std::max(0.f, closing) * changeTime) view.blocked = true;
        } else {
            // Alongside, or coming up from behind faster than us.
            if (backGap < kEndGap + std::max(0.f, -closing) * changeTime * 1.5f) view.blocked = true;
            if (closing < -0.5f) view.rearTime = std::min(view.rearTime, std::max(backGap, 0.f) / -closing);
        }
    }
    if (view.alongside) view.blocked = true;
    return view;
}

// ------------------------------------------------------------------------------------------- driving

void Autopilot::Drive(HUD& hud) {
    Game* game = hud._game.get();
    GameObject* carObject = game ? game->getPlayerCar() : nullptr;
    if (!carObject) return;
    carRoot_ = carObject->transform().root();

    const Vector3 pos = carObject->transform().position();
    Vector3 velocity(0);
    if (auto* body = carObject->GetComponent<engine::Rigidbody>()) velocity = body->velocity();
    float halfLength = 2.3f, halfWidth = 1.f;
    if (auto* box = carObject->GetComponent<engine::BoxCollider>()) {
        const Vector3 scale = carObject->transform().lossyScale();
        halfLength = 0.5f * box->size().z * std::abs(scale.z);
        halfWidth = 0.5f * box->size().x * std::abs(scale.x);
    }
    float decel = 12.f;
    if (auto* controller = carObject->GetComponent<CarController>())
        decel = 0.85f * controller->breakSystem.breakForce(); // drag and the gear change take a little

    const int lanes = std::min(game->CantidadCarriles, kMaxLanes);
    const float laneWidth = game->LaneWidth();
    bool steerLeft = false, steerRight = false, horn = false;
    braking = coasting = false;

    if (lanes > 0 && laneWidth > 0) {
        Look(pos, laneWidth * static_cast<float>(lanes), kRays);
        MarkThreatened();
        if (lastHealth_ >= 0 && game->_healt < lastHealth_) LogCrash(pos, velocity, laneWidth);
        lastHealth_ = game->_healt;
        lastPos_ = pos;
        lastVelocity_ = velocity;

        std::array<LaneView, kMaxLanes> views;
        for (int lane = 0; lane < lanes; ++lane)
            views[static_cast<size_t>(lane)] = View(lane, laneWidth, pos, velocity.z, halfLength, decel);

        currentLane = std::clamp(static_cast<int>(std::floor(pos.x / laneWidth)), 0, lanes - 1);
        if (targetLane < 0 || targetLane >= lanes) targetLane = currentLane;
        const bool twoWay = Configuration::Instance()->getGameMode() == eGameMode::TwoWay;
        // The oncoming half is the left one; its outer lane is two lane changes from safety.
        auto oncoming = [&](int lane) { return twoWay && lane < lanes / 2; };
        auto view = [&](int lane) -> const LaneView& { return views[static_cast<size_t>(lane)]; };
        clearAhead = std::min(view(currentLane).timeFree, kFree);

        // Lane choice: our lane and the two beside it; further lanes are reached through those.
        float best = -1e9f;
        int bestLane = currentLane;
        for (int lane = std::max(0, currentLane - 1); lane <= std::min(lanes - 1, currentLane + 1); ++lane) {
            const LaneView& v = view(lane);
            if (lane != currentLane) {
                if (v.blocked) continue;
                if (oncoming(lane) && (v.timeFree < oncomingMinTime || lane < lanes / 2 - 1)) continue;
            }
            float score = std::min(v.timeFree, kFree) + 0.002f * std::min(v.gap, 300.f);
            if (lane == currentLane) score += laneLoyalty; // changing lanes must be worth it
            if (lane == targetLane) score += 0.4f;         // and once chosen, stick to it
            if (oncoming(lane)) score -= 1.5f;             // worth it only when it is far better
            // A faster car closing on our tail: get out of its way.
            if (v.rearTime < 2.f) score -= 2.f - v.rearTime;
            // What lies one lane further on counts a little: a lane that leads to an open one.
            const int further = lane + (lane - currentLane);
            if (lane != currentLane && further >= 0 && further < lanes && !oncoming(further))
                score += 0.1f * std::min(view(further).timeFree, kFree);
            if (score > best) {
                best = score;
                bestLane = lane;
            }
        }
        lastTarget_ = targetLane = bestLane;

        // Speed: stop in time for the nearest car ahead in every lane the car covers or moves into.
        const float reachX = velocity.x * 0.4f;
        const float left = std::min(pos.x, pos.x + reachX) - halfWidth - kSideMargin;
        const float right = std::max(pos.x, pos.x + reachX) + halfWidth + kSideMargin;
        const int laneA = std::clamp(static_cast<int>(std::floor(left / laneWidth)), 0, lanes - 1);
        const int laneB = std::clamp(static_cast<int>(std::floor(right / laneWidth)), 0, lanes - 1);
        float tightest = 1e9f;
        bool tightOncoming = false;
        for (int lane = std::min(laneA, targetLane); lane <= std::max(laneB, targetLane); ++lane) {
            const LaneView& v = view(lane);
            if (v.timeFree < tightest) {
                tightest = v.timeFree;
                tightOncoming = v.closing > velocity.z + 1.f;
            }
        }
        // An oncoming car cannot be braked away from, but a slower hit costs less health.
        const LaneView& own = view(currentLane);
        braking = tightest < 0.f;
        // Stuck in the oncoming half with the way back closed: both sides stop before they meet.
        if (oncoming(currentLane) && currentLane + 1 < lanes && view(currentLane + 1).blocked && own.timeFree < 1.f)
            braking = true;
        // Letting off with a faster car on our tail only invites it in.
        coasting = !braking && tightest < 0.6f && !tightOncoming && own.rearTime > 2.f;
        lastBraking_ = braking;
        lastCoasting_ = coasting;

        // Steering: the target lane's centre, or off-centre away from a car alongside.
        float targetX = laneWidth * (static_cast<float>(targetLane) + 0.5f);
        if (targetLane == currentLane) {
            bool leftSide = false, rightSide = false;
            for (int k = 0; k < carsSeen; ++k) {
                const Seen& s = seen_[static_cast<size_t>(k)];
                const float dx = s.x - pos.x;
                if (std::abs(dx) < laneWidth * 0.6f || std::abs(dx) > laneWidth * 1.6f) continue;
                if (std::abs(s.z - pos.z) > s.halfLength + halfLength + 6.f) continue;
                (dx < 0 ? leftSide : rightSide) = true;
            }
            const float slack = std::max(0.f, laneWidth * 0.5f - halfWidth - 0.2f);
            const float offset = std::min(passOffset, slack);
            if (leftSide != rightSide) targetX += leftSide ? offset : -offset;
        }
        const float error = targetX - pos.x;
        // Aim at a side speed that brings the car onto the line, then hold the wheel to get it:
        // pressing gives a quick push sideways, letting go lets it die away.
        const float wantedVx = std::abs(error) < steerDeadBand ? 0.f : std::clamp(error * 2.5f, -8.f, 8.f);
        const float dv = wantedVx - velocity.x;
        steerRight = dv > 0.6f;
        steerLeft = dv < -0.6f;

        hornTimer_ -= engine::Time::deltaTime();
        if (targetLane == currentLane && own.gap < hornDistance && own.closing > 0.5f && hornTimer_ <= 0) {
            horn = true;
            hornTimer_ = hornCooldown;
        }
    }

    if (braking) {
        hud.TouchBrake = true;
        hud.MarkHeld(HUD::Control::Brake);
    } else if (!coasting) {
        hud.TouchAccelerate = true;
        hud.MarkHeld(HUD::Control::Accelerate);
    }
    if (horn) hud.TouchHorn = true;

    if (Configuration::Instance()->getDrivingInputMode().turnMode == eInputMode::turnAccelerometer) {
        // Tilt steering reads the device, so tilt it.
        const float tilt = steerRight ? tiltForFullLock : steerLeft ? -tiltForFullLock : 0.f;
        engine::Input::setAcceleration(Vector3(tilt, 0, 0));
        tilted_ = true;
    } else {
        if (steerLeft) {
            hud.TouchTurnLeft = true;
            hud.MarkHeld(HUD::Control::TurnLeft);
        }
        if (steerRight) {
            hud.TouchTurnRight = true;
            hud.MarkHeld(HUD::Control::TurnRight);
        }
    }
}

void Autopilot::LogCrash(const Vector3& pos, const Vector3& velocity, float laneWidth) const {
    if (engine::Log::Level() > engine::LogLevel::Debug) return;
    // What it saw the frame before the hit, when it could still do something about it.
    char line[200];
    std::snprintf(line, sizeof line,
                  "Autopilot: crash at z %.0f x %.2f vz %.1f; frame before: x %.2f vx %.1f vz %.1f target %d%s%s",
                  pos.z, pos.x, velocity.z, lastPos_.x, lastVelocity_.x, lastVelocity_.z, lastTarget_,
                  lastBraking_ ? " braking" : "", lastCoasting_ ? " coasting" : "");
    engine::Log::Debug(line);
    for (int k = 0; k < previousCount_; ++k) {
        const Seen& s = previous_[static_cast<size_t>(k)];
        if (std::abs(s.z - lastPos_.z) > 40.f) continue;
        std::snprintf(line, sizeof line, "  car dz %.1f x %.2f (lane %.2f) vz %.1f vx %.2f%s", s.z - lastPos_.z, s.x,
                      s.x / laneWidth - 0.5f, s.vz, s.vx, s.traffic ? "" : " loose");
        engine::Log::Debug(line);
    }
}

// ------------------------------------------------------------------------------------------- revive offer

void Autopilot::Update() {
    // Only the copy on its own object answers panels; the panel's copy drives. Switched off, the
    // player answers.
    if (!Enabled() || gameObject().name() != kReviveWatcherName) return;
    AnswerRevive();
}

void Autopilot::AnswerRevive() {
    // The offer is up only while the race waits in its revive state: no search of the scene by name
    // on the other frames.
    if (!game_) game_ = Game::Find();
    GameObject* panel = game_ && game_->getGameState() != eGameState::revive ? nullptr : GameObject::Find("GuiRevive");
    if (!panel || !panel->activeInHierarchy()) {
        revivePanelTime_ = -1;
        return;
    }
    if (revivePanelTime_ < 0) {
        revivePanelTime_ = 0;
        nextTapTime_ = reviveTapDelay;
    }
    revivePanelTime_ += engine::Time::unscaledDeltaTime();
    if (revivePanelTime_ < nextTapTime_) return;
    nextTapTime_ = revivePanelTime_ + 1.5f; // a tap that missed (a button still sliding in) is tried again

    engine::Transform* yes = panel->transform().FindDeep("btn_reviveCoins_yes");
    engine::Transform* no = panel->transform().FindDeep("btn_revive_no");
    const EffectButton* yesButton = yes ? yes->gameObject().GetComponent<EffectButton>() : nullptr;
    const bool payable = yes && yes->gameObject().activeInHierarchy() && (!yesButton || yesButton->getBtnEnable());
    engine::Transform* button = payable ? yes : no;
    engine::Camera* camera = GuiRay::FindGuiCamera();
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!button || !camera || !input) return;

    Vector3 world = button->position();
    if (auto* collider = button->gameObject().GetComponent<engine::Collider>()) world = collider->worldCenter();
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Vector2 point(screen.x, screen.y);
    // Down and up within one frame: the panel sees the touch begin and end, as a quick tap.
    input->InjectTouch(kTapFinger, engine::TouchPhase::Began, point);
    input->InjectTouch(kTapFinger, engine::TouchPhase::Ended, point);
    ++reviveTaps;
    engine::Log::Info(payable ? "Autopilot: revive with coins" : "Autopilot: revive declined");
}
