#pragma once
#include "engine/render/Drawable.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

// Simple CPU particles drawn as camera-facing quads. Each play lasts `duration` seconds, emitting
// `emissionRate` particles a second plus the bursts; with `loop` it starts over, without it the system
// stops emitting and is no longer alive once its last particle died (duration + the longest lifetime).
// Simulates in Update on the scaled clock (or the unscaled one), with or without a GL context.
class ParticleSystem : public Drawable {
public:
    struct Range {
        float min = 1, max = 1;
    };
    struct Burst {
        float time = 0; // seconds into the play
        int count = 10;
    };
    struct Particle {
        Vector3 position; // world space, or local with localSpace
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };
    enum class Shape { Sphere, Hemisphere, Cone, Box };

    ParticleSystem() : Drawable(DrawableKind::Particles) {}

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    Range startLifetime{1, 1};
    Range startSpeed{5, 5};
    Range startSize{1, 1};
    Color startColor = Color::White();
    Color startColor2 = Color::White(); // each particle takes a random mix of the two
    float gravityModifier = 0;          // times 9.81 m/s2 down
    float drag = 0;                     // fraction of speed lost per second
    float emissionRate = 10;            // particles per second
    std::vector<Burst> bursts;
    int maxParticles = 1000;
    Shape shape = Shape::Cone;
    float shapeRadius = 0.5f;
    float shapeAngle = 25; // cone half angle, degrees, around the object's forward
    Vector3 shapeBox{1, 1, 1};
    bool localSpace = false; // particles move with the object
    float endSizeScale = 1;  // size at the end of life, times the start size
    bool fadeOut = true;     // alpha to 0 over the life
    bool additive = false;
    bool useUnscaledTime = false;
    std::shared_ptr<Texture> texture; // null: a soft round dot

    void Play();
    // Stops emitting; living particles play out. With clear, they go too.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Adds `count` particles now, playing or not.
    void Emit(int count);
    // Advances by `dt` seconds (Update calls it; tests may call it directly).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Still emitting or with particles left.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void Start() override;
    void Update() override;
    Bounds bounds() const override;

private:
    void SpawnOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool reservedOnce_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    Bounds bounds_;
};

} // namespace engine
