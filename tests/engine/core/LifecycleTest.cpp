/*
 * Drives a real Engine frame by frame and checks when components get their callbacks and when
 * objects vanish. Recorder components append each callback to a shared journal, which the fixture
 * points at its own event list for the length of a test, and the tests compare that list with the
 * expected order. Objects are made through static calls that never name the engine, so the
 * fixture's Engine has to exist first. Other tests cover deferred and delayed destruction, lookup
 * by name, tag and type, and application pause and focus.
 */
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Set by the fixture's SetUp and cleared by TearDown. The fixture's engine is destroyed after
// TearDown, so a callback that Recorder gets that late finds null and is dropped.
std::vector<std::string>* journal = nullptr;

// Writes "id:callback" for each lifecycle call. The id is read at the moment of the call, so a
// test that wants its own name on Awake has to set it before Awake runs.
struct Recorder : Component {
    std::string id = "r";
    int updates = 0;
    void Note(const char* what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Only the first Update goes into the journal, which keeps the expected lists short over
        // many frames. The counter still sees every one.
        if (updates == 1) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    void TearDown() override { journal = nullptr; }
    // Declared before engine, so it is destroyed after it.
    std::vector<std::string> events;
    Engine engine;
};

TEST_F(LifecycleTest, AwakeEnableStartUpdateThenDestroyAtEndOfFrame) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the next frame
    // and comes just ahead of the first Update.
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    engine.Frame(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));

    // After the destroying frame the raw pointers dangle, so from there on only the Refs may be
    // asked whether the objects still exist.
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Destroy(go);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    EXPECT_EQ(GameObject::Find("a"), nullptr) << "an object queued for destruction is not found any more";
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(events.back(), "r:OnDestroy");
    EXPECT_EQ(events[events.size() - 2], "r:OnDisable");
}

TEST_F(LifecycleTest, BuildScopeDelaysAwakeUntilValuesAreSet) {
    {
        // Holds Awake and OnEnable back until the closing brace. Without it AddComponent would
        // call them at once, and they would be noted under the default id "r".
        BuildScope scope;
        auto* r = GameObject::Create("a")->AddComponent<Recorder>();
        r->id = "configured";
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"configured:Awake", "configured:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeAndStopsUpdating) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    parent->SetActive(false);
    // Added under an inactive parent, so even Awake is put off. It runs when the parent is
    // switched on, not when the component is added.
    auto* r = child->AddComponent<Recorder>();
    engine.Frame(0.016f);
    EXPECT_TRUE(events.empty()) << "nothing runs under an inactive parent";
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and stays true; only activeInHierarchy takes the
    // parent into account.
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    engine.Frame(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
    int updates = r->updates;
    parent->SetActive(false);
    // OnDisable arrives within SetActive itself, with no frame in between.
    EXPECT_EQ(events.back(), "r:OnDisable");
    engine.Frame(0.016f);
    EXPECT_EQ(r->updates, updates);
}

TEST_F(LifecycleTest, DisabledComponentGetsStartOnlyWhenEnabled) {
    auto* go = GameObject::Create("a");
    {
        BuildScope scope;
        // The scope lets the component be disabled before OnEnable would run. Awake still comes,
        // because it depends on the object being active and not on the component being enabled.
        go->AddComponent<Recorder>()->setEnabled(false);
    }
    engine.Frame(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake"}));
    go->GetComponent<Recorder>()->setEnabled(true);
    engine.Frame(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateIsNotUpdatedInThatPass) {
    struct Spawner : Component {
        Recorder* spawned = nullptr;
        void Update() override {
            // Spawns once only; a second recorder would replace the pointer whose update count is
            // checked below.
            if (!spawned) spawned = GameObject::Create("late")->AddComponent<Recorder>();
        }
    };
    auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.Frame(0.016f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->updates, 0);
    engine.Frame(0.016f);
    EXPECT_EQ(s->spawned->updates, 1);
}

// The frame passes keep the order of addition whatever a component switches on or off during the pass:
// one switched on that comes later is called in the same pass, one switched off later is not, one
// earlier waits for the next frame, and a component destroyed at once is simply gone.
TEST_F(LifecycleTest, SwitchingObjectsDuringAPassKeepsTheOrderOfAddition) {
    // LateUpdate marks its entry with an apostrophe, so one frame reads as the whole Update pass
    // followed by the whole LateUpdate pass.
    struct Noted : Component {
        std::string id;
        void Update() override { journal->push_back(id); }
        void LateUpdate() override { journal->push_back(id + "'"); }
    };
    struct Quiet : Component {}; // no frame work: the passes soon leave it out
    // Notes itself before acting, so "S" marks the point in the pass where the switching happens.
    // It has no LateUpdate and so no "S'" entry.
    struct Switcher : Component {
        std::function<void(int)> act;
        int frame = 0;
        void Update() override {
            journal->push_back("S");
            act(frame++);
        }
    };
    auto make = [](const char* id) {
        auto* go = GameObject::Create(id);
        go->AddComponent<Quiet>();
        go->AddComponent<Noted>()->id = id;
        return go;
    };
    // The order of these calls is the order under test: A stands before the switcher, while B, C
    // and D stand after it.
    GameObject* a = make("A");
    auto* s = GameObject::Create("S")->AddComponent<Switcher>();
    GameObject* b = make("B");
    GameObject* c = make("C");
    make("D");
    // Must be set before the first frame, as calling an empty std::function throws. The captures
    // are by reference, so setting c to null inside reaches the local variable.
    s->act = [&](int frame) {
        if (frame == 1) {
            a->SetActive(false);
            b->SetActive(false);
        } else if (frame == 2) {
            a->SetActive(true);
            b->SetActive(true);
            DestroyImmediate(c);
            c = nullptr;
        }
    };
    // In frame 1, A has already updated when S switches it off, so it loses only A', while B loses
    // both entries. In frame 2, A comes back after its turn and gets only A', B is still ahead and
    // gets both, and C is gone. Frame 3 shows A in its old first place again.
    const std::vector<std::vector<std::string>> expected = {
        {"A", "S", "B", "C", "D", "A'", "B'", "C'", "D'"},
        {"A", "S", "C", "D", "C'", "D'"},
        {"S", "B", "D", "A'", "B'", "D'"},
        {"A", "S", "B", "D", "A'", "B'", "D'"},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        events.clear();
        engine.Frame(0.016f);
        EXPECT_EQ(events, expected[f]) << "frame " << f;
    }
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndTheirRefs) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Recorder>()->id = "child";
    Ref<GameObject> childRef(child);
    Destroy(parent);
    engine.Frame(0.016f);
    EXPECT_FALSE(childRef);
    // Only the parent was passed to Destroy, so an empty world shows that the child went with it.
    EXPECT_EQ(engine.world().objects().size(), 0u);
    EXPECT_EQ(events.back(), "child:OnDestroy");
}

TEST_F(LifecycleTest, DestroyingOnlyAComponentKeepsTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Destroy(r);
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_NE(GameObject::Find("a"), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // The delay is 0.5 s: 20 frames of 0.02 s reach 0.4 s, and the 10 frames after that take it to
    // 0.6 s.
    engine.RunFrames(20, 0.02f); // 0.4 s
    EXPECT_TRUE(ref);
    engine.RunFrames(10, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
    auto* a = GameObject::Create("Game");
    a->setTag("PlayerCar");
    auto* b = GameObject::Create("Other");
    b->setTag("PlayerCar");
    b->AddComponent<Recorder>();
    auto* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Recorder>();
    // Switched off after its recorder was added, so the component exists but plain searches pass
    // it over.
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Game"), a);
    EXPECT_EQ(GameObject::Find("game"), nullptr) << "names match exactly";
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(GameObject::FindWithTag("PlayerCar"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("PlayerCar").size(), 2u);
    EXPECT_EQ(FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    // Passing true takes in components on inactive objects, which adds the hidden one.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachComponents) {
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    };
    auto* l = GameObject::Create("l")->AddComponent<Listener>();
    // These calls reach the component directly; no frame is run between them and the check.
    engine.SetApplicationPaused(true);
    engine.SetApplicationFocused(false);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "blur", "resume"}));
}

} // namespace
