/*
 * Checks how scenes replace each other and how templates are built into the world. Scenes and
 * templates are registered as functions under a name, and the function runs when that name is
 * loaded or instantiated. LoadScene asks for a change that happens at the end of the frame,
 * whereas LoadSceneNow makes it before returning. Tests look objects up by name afterwards to see
 * what survived.
 */
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Marker : Component {
    // Points to a counter owned by the test, because the component itself is gone by the time the
    // count is read. Null means nobody is counting.
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

TEST(SceneTest, LoadAtEndOfFrameKeepsOnlyPersistentObjects) {
    Engine engine;
    int builtB = 0;
    engine.scenes().Register("A", [] {
        GameObject::Create("fromA");
        auto* keep = GameObject::Create("keeper");
        GameObject::Create("keeperChild", &keep->transform());
        // Marking the root is enough: its child survives the change of scene as well, though it
        // was not marked itself.
        DontDestroyOnLoad(keep);
    });
    engine.scenes().Register("B", [&] {
        ++builtB;
        GameObject::Create("fromB");
    });
    engine.LoadSceneNow("A");
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");

    struct Loader : Component {
        void Update() override {
            // Only a request at this point, made in the middle of an update; the objects of scene
            // A, this loader among them, stay until the frame ends.
            Engine::Current().scenes().LoadScene("B");
            EXPECT_NE(GameObject::Find("fromA"), nullptr) << "the old scene stays until the end of the frame";
        }
    };
    // Created after scene A was loaded and not marked to persist, so it leaves together with that
    // scene.
    GameObject::Create("loader")->AddComponent<Loader>();
    engine.Frame(0.016f);
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("keeperChild"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
}

TEST(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    Engine engine;
    engine.scenes().Register("A", [] { GameObject::Create("fromA"); });
    engine.LoadSceneNow("A");
    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadScene("Nope"));
    // A frame is run so that a change wrongly queued by the refused call would take effect and be
    // noticed.
    engine.Frame(0.016f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");
    EXPECT_NE(GameObject::Find("fromA"), nullptr);
}

TEST(SceneTest, SceneObjectsGetOnDestroyWhenUnloaded) {
    Engine engine;
    int destroyed = 0;
    engine.scenes().Register("A", [&] { GameObject::Create("m")->AddComponent<Marker>()->destroyed = &destroyed; });
    engine.scenes().Register("B", [] {});
    engine.LoadSceneNow("A");
    engine.Frame(0.016f);
    // No frame follows: the old scene's OnDestroy has run by the time LoadSceneNow returns.
    engine.LoadSceneNow("B");
    EXPECT_EQ(destroyed, 1);
}

TEST(TemplateTest, InstantiatePlacesTheTreeAndAwakesAfterBuild) {
    Engine engine;
    struct Speed : Component {
        float value = 0;
        // Tells three outcomes apart: -1 if Awake did not run, 0 if it ran before the builder set
        // the value, 42 if it waited for the builder.
        float seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    engine.templates().Register("Car", [] {
        auto* root = GameObject::Create("Car");
        root->AddComponent<Speed>()->value = 42;
        GameObject::Create("Wheel", &root->transform())->transform().setLocalPosition({1, 0, 0});
        return root;
    });
    auto* parent = GameObject::Create("parent");
    parent->transform().setPosition({0, 0, 100});
    // The position given is in world space even with a parent. The parent stands at z 100, so
    // world 110 becomes local 10.
    GameObject* car = Instantiate("Car", {5, 0, 110}, math::Euler(0, 90, 0), &parent->transform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().parent(), &parent->transform());
    EXPECT_NEAR(car->transform().position().z, 110, 1e-4);
    EXPECT_NEAR(car->transform().localPosition().z, 10, 1e-4);
    EXPECT_FLOAT_EQ(car->GetComponent<Speed>()->seenInAwake, 42);
    // Wheel one metre to the car's right, which faces +x after a 90 degree yaw: so world -z.
    Vector3 wheel = car->transform().Find("Wheel")->position();
    // The wheel's local offset (1, 0, 0) turns into (0, 0, -1), so from the car at (5, 0, 110) it
    // lands at (5, 0, 109).
    EXPECT_NEAR(wheel.x, 5, 1e-4);
    EXPECT_NEAR(wheel.z, 109, 1e-4);

    LogCapture log;
    // An unknown name gives null and an error in the log, so callers have to check the result.
    EXPECT_EQ(Instantiate("Missing", {}, math::Identity()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
}

} // namespace
