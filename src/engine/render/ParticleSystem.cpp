/*
 * Spawns, ages and moves particles on the CPU; the renderer reads the resulting list to draw them.
 * Update hands the frame's time to Simulate, which first emits what the play owes and then ages
 * and moves the particles, new ones included, by the whole step. Bursts, steady emission and
 * direct Emit calls all go through SpawnOne, where the cap is checked. The box that bounds()
 * returns is rebuilt at the end of Simulate.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
float Sample(const ParticleSystem::Range& r) { return Random::Global().Range(r.min, r.max); }
} // namespace

void ParticleSystem::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Play() {
    if (!reservedOnce_) {
        // One reservation up front: emitting never allocates during play.
        particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
        reservedOnce_ = true;
    }
    // Calling Play during a play neither rewinds the clock nor drops the carried fraction of a
    // particle.
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap the request is dropped; Simulate has already taken it off the carry, so it is not
    // made up later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& rnd = Random::Global();
    // Direction and start point in the emitter's space.
    Vector3 dir(0, 0, 1), pos(0);
    switch (shape) {
    case Shape::Sphere:
    case Shape::Hemisphere: {
        Vector3 v;
        // Points outside the unit ball are redrawn so directions do not favour the cube's corners,
        // and points near zero because normalizing them is unreliable.
        do {
            v = Vector3(rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f), rnd.Range(-1.f, 1.f));
        } while (glm::dot(v, v) > 1 || glm::dot(v, v) < 1e-4f);
        dir = glm::normalize(v);
        if (shape == Shape::Hemisphere && dir.z < 0) dir.z = -dir.z;
        pos = dir * shapeRadius * rnd.Value();
        break;
    }
    case Shape::Cone: {
        float a = rnd.Range(0.f, 6.2831853f);
        // The root spreads points evenly over the disc: a quarter of the draws fall below 0.25 and
        // land within half the radius.
        float r = std::sqrt(rnd.Value());
        float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * math::Deg2Rad);
        Vector2 disc(std::cos(a) * r, std::sin(a) * r);
        pos = Vector3(disc * shapeRadius, 0);
        dir = glm::normalize(Vector3(disc * spread, 1));
        break;
    }
    case Shape::Box:
        pos = Vector3(rnd.Range(-0.5f, 0.5f), rnd.Range(-0.5f, 0.5f), rnd.Range(-0.5f, 0.5f)) * shapeBox;
        dir = Vector3(0, 0, 1);
        break;
    }
    Particle p;
    p.velocity = dir * Sample(startSpeed);
    p.position = pos;
    if (!localSpace) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.rotation() * p.velocity;
    }
    p.color = Color::Lerp(startColor, startColor2, rnd.Value());
    p.size = Sample(startSize);
    p.age = 0;
    // Kept above zero because the renderer divides age by lifetime.
    p.lifetime = std::max(1e-3f, Sample(startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (playing_) {
        if (duration <= 0) {
            playing_ = loop;
        } else {
            // Walk the play in segments up to each end of the duration, so a long frame still fires
            // every burst once per cycle and a loop wraps cleanly.
            float remaining = dt;
            // With duration 5, time_ 4.9 and dt 0.3, a loop walks 4.9 to 5, then 0 to 0.2, where a
            // burst at 0 fires.
            for (int guard = 0; remaining > 0 && guard < 1000; ++guard) {
                const float end = std::min(time_ + remaining, duration);
                for (const Burst& b : bursts)
                    if (b.time >= time_ && b.time < end) Emit(b.count);
                emitCarry_ += emissionRate * (end - time_);
                // At 10 a second and steps of 0.016 s, the carry first passes 1 on the seventh
                // step (1.12): one spawns, 0.12 stays.
                const int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
                remaining -= end - time_;
                time_ = end;
                if (time_ >= duration) {
                    if (!loop) {
                        playing_ = false;
                        break;
                    }
                    time_ = 0;
                }
            }
        }
    }

    const float g = -9.81f * gravityModifier;
    // Stops at zero so that a large drag * dt cannot reverse the velocity.
    const float keep = std::max(0.f, 1.f - drag * dt);
    Vector3 lo(1e30f), hi(-1e30f);
    float biggest = 0;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so it still gets its step; list
            // order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y += g * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        biggest = std::max(biggest, p.size * std::max(1.f, endSizeScale));
        ++i;
    }
    if (particles_.empty()) {
        bounds_ = Bounds(transform().position(), Vector3(0));
    } else {
        bounds_ = Bounds::FromMinMax(lo, hi);
        bounds_.Expand(biggest * 0.5f);
        if (localSpace) bounds_ = bounds_.Transformed(transform().localToWorldMatrix());
    }
}

Bounds ParticleSystem::bounds() const { return bounds_; }

} // namespace engine
