/*
 * Checks the path from a place volume to the name on screen: the physics world moves a car body
 * through trigger volumes, each PlaceDetector passes its name to the current UIPlaces label, and
 * the label sets its text and fades its alpha. Time matters throughout, because the name is held
 * for a while after the car leaves and only then fades. One test calls the trigger handlers
 * directly to control the order of enter and exit.
 */
#include "race/PlaceDetector.h"
#include "race/UIPlaces.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {

class PlaceNamesTest : public ::testing::Test {
protected:
    PlaceNamesTest() {
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        GameObject* label = GameObject::Create("UIPlaces");
        text = label->AddComponent<engine::TextMesh>();
        places = label->AddComponent<UIPlaces>();
    }
    // A place volume along z from z0 to z1 named `name`.
    PlaceDetector* Volume(const std::string& name, float z0, float z1) {
        GameObject* go = GameObject::Create("Place " + name);
        // The box is centred on its object, so a volume from 0 to 20 sits at z 10 with a length of
        // 20.
        go->transform().setPosition(Vector3(8.5f, 1, (z0 + z1) / 2));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(Vector3(17, 4, z1 - z0));
        // A trigger reports the car without stopping it, so the car keeps its speed through the
        // volumes.
        box->setIsTrigger(true);
        auto* detector = go->AddComponent<PlaceDetector>();
        detector->place = name;
        return detector;
    }
    // A body driving along +z at 30 m/s through the volumes.
    GameObject* Car() {
        GameObject* car = GameObject::Create("Car");
        // The car is 4.5 long, so its nose starts at z -2.75 and reaches z 0 after about 0.09 s.
        // Its tail clears z 20 after about 0.91 s.
        car->transform().setPosition(Vector3(8.5f, 1, -5));
        car->AddComponent<engine::BoxCollider>()->setSize(Vector3(2, 1.4f, 4.5f));
        auto* body = car->AddComponent<engine::Rigidbody>();
        // There is no road under the car; with gravity it would drop out of the volumes.
        body->setUseGravity(false);
        body->setVelocity(Vector3(0, 0, 30));
        return car;
    }
    // Adding a half before the cut rounds to the nearest frame, so a product just under a whole
    // number loses none: 0.8 s is 48 frames.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f), 1 / 60.f); }

    engine::Engine engine;
    engine::TextMesh* text = nullptr;
    UIPlaces* places = nullptr;
};

TEST_F(PlaceNamesTest, TheLastLabelCreatedIsTheOne) {
    EXPECT_EQ(UIPlaces::singleton(), places);
    auto* second = GameObject::Create("UIPlaces2")->AddComponent<UIPlaces>();
    EXPECT_EQ(UIPlaces::singleton(), second);
    EXPECT_EQ(places->place.get(), text) << "the label's own text when none is given";
}

TEST_F(PlaceNamesTest, DrivingThroughShowsTheNameThenFadesIt) {
    Volume("PINE VALLEY", 0, 20);
    Car();
    EXPECT_EQ(places->alpha(), 0.f);
    Seconds(0.3f);
    EXPECT_EQ(text->text(), "PINE VALLEY");
    EXPECT_FALSE(places->GetBool("fade"));
    Seconds(0.8f); // the car is through the short volume: asked to fade, but the name stays readable
    EXPECT_TRUE(places->GetBool("fade"));
    EXPECT_GT(places->alpha(), 0.9f);
    Seconds(1.2f);
    // About 1.4 s after the car left the name is still at full strength; two seconds later it is
    // gone.
    EXPECT_EQ(places->alpha(), 1.f);
    Seconds(2.0f);
    EXPECT_EQ(places->alpha(), 0.f);
    EXPECT_EQ(text->color.a, 0.f);
}

TEST_F(PlaceNamesTest, TheSameNameAgainDoesNotRestartTheFadeIn) {
    PlaceDetector* first = Volume("GOLDEN FIELDS", 0, 10);
    GameObject* car = Car();
    auto* carBox = car->GetComponent<engine::Collider>();
    first->OnTriggerEnter(*carBox);
    Seconds(1.0f);
    first->OnTriggerExit(*carBox);
    Seconds(1.8f); // held, now fading out
    // Must already be below 1, or the later check could not tell a fade that goes on from one that
    // started again.
    float fading = places->alpha();
    EXPECT_LT(fading, 1.f);
    first->OnTriggerEnter(*carBox); // same name: nothing
    EXPECT_TRUE(places->GetBool("fade"));
    Seconds(0.1f);
    EXPECT_LT(places->alpha(), fading);

    PlaceDetector* other = Volume("RED CANYON", 40, 50);
    // The car is near z 82 by now, far past this volume, so only the direct call can report it.
    other->OnTriggerEnter(*carBox);
    EXPECT_EQ(text->text(), "RED CANYON");
    EXPECT_FALSE(places->GetBool("fade"));
    Seconds(0.7f);
    EXPECT_EQ(places->alpha(), 1.f);
}

TEST_F(PlaceNamesTest, WithoutALabelTheVolumesDoNothing) {
    // Takes the text and the label component along, so neither fixture pointer may be used after
    // this.
    engine::DestroyImmediate(&places->gameObject());
    ASSERT_EQ(UIPlaces::singleton(), nullptr);
    Volume("NOWHERE", 0, 20);
    Car();
    Seconds(1.f); // no crash, nothing to show on
}

} // namespace
