// Particle systems simulated without a GL context.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace engine;

// Advances ParticleSystem by hand in fixed 0.02 s steps, so that particle counts can be worked out
// without drawing anything. Make returns a one-shot emitter that waits for Play, and each test
// adjusts its settings before calling Play or Emit and then Run. The last test skips Make and lets
// the fixture's engine do the stepping.
class ParticleSim : public ::testing::Test {
protected:
    ParticleSystem* Make() {
        auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // Equal ends of the range leave no randomness, so the time of each particle's death is
        // predictable.
        ps->startLifetime = {1, 1};
        ps->emissionRate = 20;
        ps->duration = 2;
        ps->loop = false;
        return ps;
    }
    // Steps of 1/50 s until `seconds` passed.
    static void Run(ParticleSystem& ps, float seconds) {
        // Half is added before the cast so that a product just below a whole number is not cut
        // short: 1.04 s must give 52 steps, not 51.
        for (int i = 0, n = static_cast<int>(seconds * 50 + 0.5f); i < n; ++i) ps.Simulate(0.02f);
    }
    Engine engine_;
};

TEST_F(ParticleSim, OneShotFinishesAfterDurationPlusLifetime) {
    ParticleSystem* ps = Make();
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Run(*ps, 1.0f);
    EXPECT_NEAR(ps->particleCount(), 20, 1) << "a second of 20 a second, each living a second";
    Run(*ps, 1.04f);
    EXPECT_FALSE(ps->isPlaying()) << "emission ends with the duration";
    EXPECT_TRUE(ps->IsAlive()) << "but the last particles still live";
    // This brings the clock to 2.94 s. Particles emitted just before 2 s live until nearly 3 s, so
    // some remain; the next run, to 3.14 s, outlasts them.
    Run(*ps, 0.9f);
    EXPECT_TRUE(ps->IsAlive());
    Run(*ps, 0.2f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSim, LoopingKeepsGoingAndRepeatsBursts) {
    ParticleSystem* ps = Make();
    ps->loop = true;
    ps->emissionRate = 0;
    // Longer than the whole test, so no particle dies and the count is simply the sum of the
    // bursts fired.
    ps->startLifetime = {10, 10};
    ps->bursts = {{0, 5}, {0.5f, 3}};
    ps->Play();
    Run(*ps, 0.1f);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(*ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 8);
    Run(*ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 13) << "the loop started over at 2 s";
    // One long step that spans a whole cycle still fires each burst once per cycle.
    ps->Simulate(2.0f);
    // The step runs from 2.1 s to 4.1 s and crosses the burst of 3 at 2.5 s and the burst of 5 at
    // 4 s: 13 + 8 = 21.
    EXPECT_EQ(ps->particleCount(), 21);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSim, StopLetsParticlesPlayOutUnlessCleared) {
    ParticleSystem* ps = Make();
    ps->Play();
    Run(*ps, 0.5f);
    const int n = ps->particleCount();
    ASSERT_GT(n, 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.02f);
    EXPECT_LE(ps->particleCount(), n);
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
    // Emit works on a stopped system, with no Play needed.
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSim, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 7;
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSim, MotionFollowsSpeedGravityAndTheEmitterPose) {
    ParticleSystem* ps = Make();
    ps->transform().setPosition({0, 10, 0});
    ps->transform().setEulerAngles({0, 90, 0}); // forward is +x
    ps->shape = ParticleSystem::Shape::Cone;
    // With no angle and no radius the cone shrinks to a single line, so the particle travels
    // exactly forward and 5 units a second puts it at x = 5.
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->startSpeed = {5, 5};
    ps->gravityModifier = 1;
    ps->startLifetime = {3, 3};
    ps->Emit(1);
    Run(*ps, 1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Vector3 p = ps->particles()[0].position;
    EXPECT_NEAR(p.x, 5, 0.01f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    // The tolerance leaves room for stepping error: with 0.02 s steps, simple integration can miss
    // the exact fall by about 0.5 * 9.81 * 0.02 = 0.1.
    EXPECT_NEAR(p.y, 10 - 0.5f * 9.81f, 0.15f) << "fell under gravity";
    EXPECT_TRUE(ps->bounds().Contains(p));
}

TEST_F(ParticleSim, PlaysOnAwakeThroughTheEngineClock) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->loop = false;
    ps->emissionRate = 10;
    ps->startLifetime = {0.25f, 0.25f};
    engine_.RunFrames(10, 0.02f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // The total is now 1 s, past the last possible death at 0.5 + 0.25 = 0.75 s.
    engine_.RunFrames(40, 0.02f);
    EXPECT_FALSE(ps->IsAlive());
}
