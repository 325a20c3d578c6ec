// Costs of the cross-promotion's bubbles: one detection step of the real-time physics with 8 bubbles and
// the 4 screen borders, and a whole main-menu frame (headless, no drawing) with the bubble field running
// (two bubbles launched and drifting, one docked) next to the same menu with the field switched off.
#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/CrossPromotionAd.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/AdBubbleEventHandler.h"
#include "crosspromo/UnscaledPhysicsController.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/DataPaths.h"
#include "engine/net/Image.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace KeloLib::KeloAds::CrossPromotion;
using engine::GameObject;
using engine::Vector3;

namespace {

// 8 bubbles in two rows, neighbours overlapping, the first against the left border, inside 4 borders laid
// out as the field lays them: 14 bubble contacts and one with a border each step.
void BM_DetectionStep8Bubbles4Borders(benchmark::State& state) {
    engine::Engine engine;
    engine.Add(std::make_unique<engine::PhysicsWorld>());
    GameObject* fieldGo = GameObject::Create("Field");
    auto* world = fieldGo->AddComponent<UnscaledPhysicsController>();
    world->cameraBounds = {{0, 0, 0}, {8.9f, 5, 0.5f}};
    for (int i = 0; i < 8; ++i) {
        GameObject* b = GameObject::Create("Bubble", &fieldGo->transform());
        b->setTag("Bubble");
        const float x = i == 0 ? -10.f : -6.f + 1.6f * (i % 4);
        b->transform().setLocalPosition({x, (i / 4) ? -0.8f : 0.8f, 0});
        b->AddComponent<engine::SphereCollider>()->setRadius(0.9f);
        b->AddComponent<UnscaledPhysicsObject>();
        b->AddComponent<BubbleController>();
    }
    const float w = 8.9f * 1.2f, h = 5;
    const Vector3 at[4] = {{-2 * w, 0, 0}, {0, 2 * h, 0}, {2 * w, 0, 0}, {0, -2 * h, 0}};
    for (const Vector3& p : at) {
        GameObject* border = GameObject::Create("Border", &fieldGo->transform());
        border->transform().setLocalPosition(p);
        border->transform().setLocalScale({2 * w, 2 * h, 1});
        border->AddComponent<engine::BoxCollider>();
        border->AddComponent<UnscaledPhysicsObject>();
    }
    world->Init();
    engine.Frame(1 / 60.f); // bodies register
    for (auto _ : state) world->DetectionStep();
    state.counters["bodies"] = static_cast<double>(world->physicsObjects().size());
    state.counters["contacts"] = static_cast<double>(world->collisions().size());
}
BENCHMARK(BM_DetectionStep8Bubbles4Borders);

std::shared_ptr<CrossPromotionAd> Ad(const std::string& id) {
    auto ad = std::make_shared<CrossPromotionAd>("https://play.example/details?id=" + id, "http://x/" + id + ".png");
    engine::Image image;
    image.width = image.height = 256;
    image.rgba.assign(256 * 256 * 4, 180);
    if (!ad->TakePicture(image)) {
        std::fprintf(stderr, "crosspromo_bench: the picture of %s makes no sprite\n", id.c_str());
        std::abort();
    }
    return ad;
}

// A main-menu frame, headless at 60 fps. range(0): 1 with the bubble field running, 0 with it off.
void BM_MainMenuFrame(benchmark::State& state) {
    const bool field = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / ("tarnway-bench-crosspromo-" + std::to_string(field));
    std::filesystem::remove_all(dir);
    engine::DataPaths::SetDataDirOverride(dir);
    {
        engine::Engine engine;
        engine.Add(std::make_unique<engine::WebRequestSystem>());
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        RegisterGameContent(engine);
        CreateLongLivedObjects();
        engine.Frame(1 / 60.f);
        CrossPromotionManager::GetInstance()->setDeactivateBubbleCP(!field);
        engine.scenes().LoadScene("SceneMainMenu");
        for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.f);
        if (CrossPromotionController* f = engine::FindObjectOfType<CrossPromotionController>(false)) {
            // Two launched bubbles drifting over the dimmed menu, a third docked.
            for (const char* id : {"a", "b", "c"}) {
                f->onNextAdReady(Ad(id));
                for (int i = 0; i < 70; ++i) engine.Frame(1 / 60.f);
                if (std::string(id) != "c") f->lastBubble()->GetComponent<AdBubbleEventHandler>()->OnPointerDown();
                for (int i = 0; i < 30; ++i) engine.Frame(1 / 60.f);
            }
            state.counters["launched"] = f->activeBubbleCount();
        }
        for (auto _ : state) engine.Frame(1 / 60.f);
    }
    engine::DataPaths::SetDataDirOverride({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
