/*
 * Sets up an engine with a PhysicsWorld for each test and logs the contact messages its objects
 * receive. Tests build objects through the fixture's helpers, advance time with Run, then check
 * the log, the transforms, the bodies or ray hits. Recorders point at the fixture's one Journal,
 * so messages to different objects land in a single list and their order can be compared.
 */
#pragma once
// Shared pieces of the physics tests: an engine with a real Bullet world, object builders and a component
// that writes down every contact message it receives.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace physics_test {

using namespace engine;

// Every message as "<receiver>:<Kind>:<other object>", in arrival order, shared by all recorders of a test.
struct Journal {
    std::vector<std::string> lines;
    // Compares whole lines, so receiver, kind and other name must all match: "ball:TriggerEnter"
    // does not count "ball:TriggerEnter:gate".
    int Count(std::string_view line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), std::string(line)));
    }
    // substr clamps to the line's length, so a line shorter than the prefix compares unequal
    // instead of failing.
    int CountPrefix(std::string_view prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return std::string_view(l).substr(0, prefix.size()) == prefix;
        }));
    }
    // Lines without Stay ones, which would drown the order of enters and exits.
    std::vector<std::string> Edges() const {
        std::vector<std::string> out;
        // The search covers the whole line, so an object with "Stay" in its name or id would lose
        // its enters and exits here too.
        for (auto& l : lines)
            if (l.find("Stay") == std::string::npos) out.push_back(l);
        return out;
    }
};

struct Recorder : Component {
    // Stays null until Record sets it; Note drops messages until then.
    Journal* journal = nullptr;
    std::string id;
    Collision lastEnter; // copies, for checking contact data
    Collision lastStay;
    Collision lastExit;

    void Note(const char* kind, const GameObject& other) {
        if (journal) journal->lines.push_back(id + ":" + kind + ":" + other.name());
    }
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o.gameObject()); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o.gameObject()); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o.gameObject()); }
    void OnCollisionEnter(const Collision& c) override {
        lastEnter = c;
        Note("CollisionEnter", *c.gameObject);
    }
    void OnCollisionStay(const Collision& c) override {
        lastStay = c;
        Note("CollisionStay", *c.gameObject);
    }
    void OnCollisionExit(const Collision& c) override {
        lastExit = c;
        Note("CollisionExit", *c.gameObject);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Journal journal; // outlives the engine, whose teardown still runs components
    Engine engine;
    // Declared after engine because its initialiser calls Add. Ownership of the world passes to
    // Add, and this reference is for tests that need the world itself.
    PhysicsWorld& physics = engine.Add(std::make_unique<PhysicsWorld>());

    // The tests count on one 0.02 s physics step per frame, so 50 frames are one second.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
    }

    // With a parent the position is local, otherwise it is in world space: (0, 1, 0) under a
    // parent at y = 5 ends up at y = 6.
    GameObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        if (parent)
            go->transform().setLocalPosition(position);
        else
            go->transform().setPosition(position);
        return go;
    }
    BoxCollider* AddBox(GameObject* go, const Vector3& size, bool trigger = false) {
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        return box;
    }
    SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
        auto* s = go->AddComponent<SphereCollider>();
        s->setRadius(radius);
        s->setIsTrigger(trigger);
        return s;
    }
    Rigidbody* AddBody(GameObject* go, float mass = 1, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setIsKinematic(kinematic);
        return rb;
    }
    // An empty id falls back to the object's name, which is what the expected journal lines use.
    Recorder* Record(GameObject* go, std::string id = {}) {
        auto* r = go->AddComponent<Recorder>();
        r->journal = &journal;
        r->id = id.empty() ? go->name() : id;
        return r;
    }
    // A 20 × 1 × 20 static box whose top face is at y = 0.
    GameObject* Ground(const std::string& name = "ground") {
        GameObject* g = Object(name, Vector3(0, -0.5f, 0));
        AddBox(g, Vector3(20, 1, 20));
        return g;
    }
};

// Measures straight-line distance, not each axis on its own. A NaN component fails, because the
// comparison is then false.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

} // namespace physics_test
