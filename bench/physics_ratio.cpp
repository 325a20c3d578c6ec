// The game's own work against the physics library's, in one process run.
//
// The real race (headless, one-way, day, the autopilot driving) runs up to play and 20 s beyond. Then
// every object of its Bullet world - the player car's body, the traffic, the triggers, the road's boxes,
// the HUD's buttons - is copied with its shape, pose, flags and collision filter into a bare Bullet world
// of the same configuration, and the bare world is stepped as the race steps it: fixed steps of 0.02 s
// with the moving objects moved as they move in the race and the player's four wheel rays each step.
// The race's other rays (the traffic's and the driver's look-ahead) are the game's own work; with
// --with-queries the bare world casts as many per frame, as long on average, through Bullet's own
// all-hits ray test, for comparison. Rounds of frames of the race and of the bare world take turns; each
// frame's thread CPU time is taken, and the medians are printed, with their ratio on the last line:
//
//   physics_ratio [--frames N] [--rounds R] [--with-queries]
//
// ratio=X is the race's median frame over the bare world's: what the game adds on top of the library.
#include "BenchRace.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A copy of a shape: boxes, spheres and compounds of them as they are, anything else as its bounding box.
std::unique_ptr<btCollisionShape> CloneShape(const btCollisionShape& s,
                                             std::vector<std::unique_ptr<btCollisionShape>>& keep) {
    std::unique_ptr<btCollisionShape> out;
    switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(s);
        const btScalar margin = box.getMargin();
        out = std::make_unique<btBoxShape>((box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin)) /
                                           box.getLocalScaling());
        out->setLocalScaling(box.getLocalScaling());
        out->setMargin(box.getMargin());
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
        out = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s).getRadius());
        break;
    case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(s);
        auto copy = std::make_unique<btCompoundShape>();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            auto child = CloneShape(*compound.getChildShape(i), keep);
            copy->addChildShape(compound.getChildTransform(i), child.get());
            keep.push_back(std::move(child));
        }
        out = std::move(copy);
        break;
    }
    default: {
        btVector3 lo, hi;
        btTransform id;
        id.setIdentity();
        s.getAabb(id, lo, hi);
        out = std::make_unique<btBoxShape>((hi - lo) * 0.5f);
        break;
    }
    }
    return out;
}

// The race's pair rules (its layers), copied as a table: a pair of copies may meet when their originals may.
struct PairTable : btOverlapFilterCallback {
    int n = 0;
    std::vector<char> allowed; // n x n
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int i = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
        const int j = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
        return i >= 0 && j >= 0 && i < n && j < n && allowed[static_cast<size_t>(i * n + j)];
    }
};

// The race's Bullet world, copied: the same objects, then moved each step as they moved in the race.
class BareWorld {
public:
    // Frames over which the race's objects were seen moving (0.1 s: five fixed steps exactly).
    static constexpr int kMeasuredFrames = 6;

    using Poses = std::unordered_map<const btCollisionObject*, btTransform>;
    BareWorld(btDiscreteDynamicsWorld& race, const Poses& before, double rayQueriesPerFrame, double rayMetres,
              int wheelRaysPerStep)
        : dispatcher_(&config_), rays_(rayQueriesPerFrame), rayLength_(static_cast<float>(rayMetres)),
          wheelRays_(wheelRaysPerStep) {
        broadphase_.m_deferedcollide = true; // as the game's world
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(race.getGravity());
        const btCollisionObjectArray& objects = race.getCollisionObjectArray();
        pairs_.n = objects.size();
        pairs_.allowed.assign(static_cast<size_t>(pairs_.n * pairs_.n), 0);
        btOverlapFilterCallback* rules = race.getPairCache()->getOverlapFilterCallback();
        for (int i = 0; i < pairs_.n; ++i)
            for (int j = 0; j < pairs_.n; ++j) {
                btBroadphaseProxy* a = objects[i]->getBroadphaseHandle();
                btBroadphaseProxy* b = objects[j]->getBroadphaseHandle();
                pairs_.allowed[static_cast<size_t>(i * pairs_.n + j)] =
                    i != j && a && b && (rules ? rules->needBroadphaseCollision(a, b) : true);
            }
        world_->getPairCache()->setOverlapFilterCallback(&pairs_);
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& o = *objects[i];
            const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
            auto shape = CloneShape(*o.getCollisionShape(), shapes_);
            Moving m;
            m.start = o.getWorldTransform();
            // An object that came in the meantime (a road segment placed) counts as still.
            if (auto was = before.find(&o); was != before.end())
                m.frameMove = (o.getWorldTransform().getOrigin() - was->second.getOrigin()) / btScalar(kMeasuredFrames);
            const btRigidBody* rb = btRigidBody::upcast(&o);
            if (rb) {
                btVector3 inertia(0, 0, 0);
                const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
                if (mass > 0) shape->calculateLocalInertia(mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
                auto body = std::make_unique<btRigidBody>(info);
                body->setWorldTransform(m.start);
                body->setCollisionFlags(rb->getCollisionFlags());
                body->setUserIndex(i);
                if (rb->isKinematicObject()) body->setActivationState(DISABLE_DEACTIVATION);
                m.velocity = rb->getLinearVelocity();
                m.dynamic = mass > 0;
                if (m.dynamic) player_ = body.get();
                world_->addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                m.object = body.get();
                objects_.push_back(std::move(body));
            } else {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape.get());
                object->setWorldTransform(m.start);
                object->setCollisionFlags(o.getCollisionFlags());
                object->setUserIndex(i);
                world_->addCollisionObject(object.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                m.object = object.get();
                objects_.push_back(std::move(object));
            }
            m.moves = m.frameMove.length2() > 1e-10f;
            if (m.moves || m.dynamic) moving_.push_back(m);
            shapes_.push_back(std::move(shape));
        }
    }
    ~BareWorld() {
        for (auto& o : objects_) world_->removeCollisionObject(o.get());
    }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    int movingCount() const { return static_cast<int>(moving_.size()); }

    // One 1/60 s frame of the race's library work.
    void Frame() {
        if (++frame_ % kResetFrames == 0) Reset();
        accumulated_ += 1.0 / 60;
        while (accumulated_ >= kStep) {
            accumulated_ -= kStep;
            for (Moving& m : moving_) {
                if (m.dynamic) {
                    // Driven as the race drives it: the speed it had.
                    static_cast<btRigidBody*>(m.object)->setLinearVelocity(m.velocity);
                    continue;
                }
                btTransform t = m.object->getWorldTransform();
                t.setOrigin(t.getOrigin() + m.frameMove * btScalar(kStep * 60));
                m.object->setWorldTransform(t);
                if (auto* rb = btRigidBody::upcast(m.object); rb && rb->isKinematicObject())
                    rb->setInterpolationWorldTransform(t);
                else
                    world_->updateSingleAabb(m.object);
            }
            if (player_)
                for (int w = 0; w < wheelRays_; ++w) {
                    const btVector3 top =
                        player_->getWorldTransform() * btVector3(w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.3f : -1.3f);
                    btCollisionWorld::ClosestRayResultCallback hit(top, top - btVector3(0, 0.9f, 0));
                    world_->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
                }
            world_->stepSimulation(kStep, 0);
        }
        // The race's other rays: forward from the player car, as many per frame on average.
        rayCredit_ += rays_;
        const btVector3 from =
            player_ ? player_->getWorldTransform().getOrigin() + btVector3(0, 0.5f, 0) : btVector3(0, 0.5f, 0);
        for (int r = 0; rayCredit_ >= 1; ++r, rayCredit_ -= 1) {
            const btVector3 to = from + btVector3(static_cast<btScalar>((r % 5) - 2) * 1.8f, 0, rayLength_);
            btCollisionWorld::AllHitsRayResultCallback hits(from, to);
            world_->rayTest(from, to, hits);
        }
    }

private:
    static constexpr double kStep = 0.02;
    // Every 2 s the objects go back to where they were copied, so the player car stays on the road boxes.
    static constexpr int kResetFrames = 120;
    struct Moving {
        btCollisionObject* object = nullptr;
        btTransform start;
        btVector3 frameMove{0, 0, 0}; // per 1/60 s, as measured in the race
        btVector3 velocity{0, 0, 0};
        bool dynamic = false;
        bool moves = false;
    };
    void Reset() {
        for (Moving& m : moving_) {
            m.object->setWorldTransform(m.start);
            if (auto* rb = btRigidBody::upcast(m.object)) rb->setInterpolationWorldTransform(m.start);
            world_->updateSingleAabb(m.object);
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PairTable pairs_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Moving> moving_;
    btRigidBody* player_ = nullptr;
    double rays_ = 0, rayCredit_ = 0;
    float rayLength_ = 30;
    int wheelRays_ = 0;
    int frame_ = 0;
    double accumulated_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    int frames = 600, rounds = 5;
    bool withQueries = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--with-queries"))
            withQueries = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(60, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: physics_ratio [--frames N] [--rounds R] [--with-queries]\n");
            return 2;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchrace::AutopilotRace race(eGameMode::OneWay, false);
    if (!race.game) {
        std::fprintf(stderr, "physics_ratio: no race\n");
        return 1;
    }
    for (int i = 0; i < 1200; ++i) race.Frame(); // 20 s in: traffic all about

    engine::PhysicsWorld& physics = *engine::PhysicsWorld::Current();
    btDiscreteDynamicsWorld& bullet = physics.bullet();
    // What the race asks of the library per frame, counted over 10 s of it.
    const auto counts0 = physics.rayCounts();
    for (int i = 0; i < 600; ++i) race.Frame();
    const auto counts1 = physics.rayCounts();
    const double queriesPerFrame = static_cast<double>(counts1.queries - counts0.queries) / 600;
    const double metres = counts1.queries > counts0.queries ? (counts1.queryMetres - counts0.queryMetres) /
                                                                  static_cast<double>(counts1.queries - counts0.queries)
                                                            : 30;
    // Wheel rays per step: 50 steps a second, 10 s.
    const int wheelRaysPerStep = static_cast<int>((counts1.wheelRays - counts0.wheelRays + 250) / 500);

    BareWorld::Poses before;
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i)
        before[bullet.getCollisionObjectArray()[i]] = bullet.getCollisionObjectArray()[i]->getWorldTransform();
    for (int i = 0; i < BareWorld::kMeasuredFrames; ++i) race.Frame();
    BareWorld bare(bullet, before, withQueries ? queriesPerFrame : 0, metres, wheelRaysPerStep);

    std::vector<double> gameMs, bareMs;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < frames; ++i) {
            const double t0 = ThreadMs();
            race.Frame();
            gameMs.push_back(ThreadMs() - t0);
        }
        for (int i = 0; i < frames; ++i) {
            const double t0 = ThreadMs();
            bare.Frame();
            bareMs.push_back(ThreadMs() - t0);
        }
    }
    const double game = Median(gameMs), library = Median(bareMs);
    std::printf("objects=%d moving=%d wheel_rays_per_step=%d race_ray_queries_per_frame=%.1f (%.1f m on average; %s)\n",
                bare.objectCount(), bare.movingCount(), wheelRaysPerStep, queriesPerFrame, metres,
                withQueries ? "cast in the bare world too" : "game work, not cast in the bare world");
    std::printf("game_frame_us=%.2f (median of %zu frames)\n", game * 1e3, gameMs.size());
    std::printf("bare_bullet_frame_us=%.2f (median of %zu frames)\n", library * 1e3, bareMs.size());
    std::printf("ratio=%.2f\n", library > 0 ? game / library : 0.0);
    return 0;
}
