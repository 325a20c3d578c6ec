#pragma once
// A race-ready engine that is driven through the screens as a player drives them: touches at the
// buttons' screen positions seen by the "GUI Camera", keys for back and focus.
#include "RaceScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "menus/GuiRay.h"
#include "platform/AdBannerStrip.h"
#include "platform/LocalAdNetwork.h"

#include <memory>

#include <cstdint>
#include <string>
#include <vector>

namespace racetest {

class ScreenScene : public RaceScene {
protected:
    ScreenScene() { input = engine::InputSystem::Current(); }

    const std::string& Scene() { return engine.scenes().activeSceneName(); }
    void Open(const char* scene) {
        engine.LoadSceneNow(scene);
        Frames(2);
    }
    engine::Vector2 At(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name << " in " << Scene();
        engine::Camera* cam = GuiRay::FindGuiCamera();
        EXPECT_NE(cam, nullptr);
        if (!go || !cam) return {-1, -1};
        const engine::Vector3 p = cam->WorldToScreenPoint(go->transform().position());
        return {p.x, p.y};
    }
    // Down and up on a button, then frames for the scene change (at the end of the frame of the tap).
    void Tap(const char* name, int settle = 2) {
        input->InjectTouch(1, engine::TouchPhase::Began, At(name));
        Frames(1);
        input->InjectTouchUp(1);
        Frames(settle);
    }
    void Key(engine::KeyCode key, int settle = 2) {
        input->InjectKey(key, true);
        Frames(1);
        input->InjectKey(key, false);
        Frames(settle);
    }
    // Runs frames until `name` exists (true) or `limit` frames passed (false).
    bool WaitFor(const char* name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (engine::GameObject::Find(name)) return true;
            Frames(1);
        }
        return engine::GameObject::Find(name) != nullptr;
    }

    // The texts and buttons of the GUI camera's screen that reach above `bottom` (screen pixels from
    // the lower edge), as "name \"text\"": what a banner ad over that line would hide.
    std::vector<std::string> ReachingAbove(float bottom) {
        std::vector<std::string> out;
        engine::Camera* cam = GuiRay::FindGuiCamera();
        if (!cam) return {"no GUI camera"};
        const std::uint32_t mask = cam->cullingMask;
        auto top = [&](const engine::Bounds& b) { return cam->WorldToScreenPoint(b.center + b.extents).y; };
        for (engine::TextMesh* text : engine::FindObjectsOfType<engine::TextMesh>(false)) {
            if (text->text().empty() || !(mask & engine::Layers::Mask(text->gameObject().layer()))) continue;
            if (top(text->bounds()) > bottom + 0.5f)
                out.push_back(text->gameObject().name() + " \"" + text->text() + "\"");
        }
        for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>(false)) {
            const std::string& name = box->gameObject().name();
            if (name.rfind("btn_", 0) != 0 || !(mask & engine::Layers::Mask(box->gameObject().layer()))) continue;
            const engine::Vector3 half = box->size() * 0.5f * box->transform().lossyScale();
            if (top(engine::Bounds(box->worldCenter(), half * 2.f)) > bottom + 0.5f) out.push_back(name);
        }
        return out;
    }

    // A banner loaded and shown at the top by the local ad network; bannerBottom is the screen y
    // (pixels from the lower edge) of its lower edge. Destroy the view to take it away.
    std::shared_ptr<platform::IBannerView> ShowTopBanner(float& bannerBottom) {
        auto view = bannerNetwork.CreateBannerView(
            "banner",
            platform::AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width(), engine::Screen::height()),
            platform::AdPosition::Top);
        view->LoadAd(platform::AdRequest{});
        bannerNetwork.WaitIdle();
        Frames(2);
        auto* strip = engine::FindObjectOfType<platform::AdBannerStrip>(false);
        EXPECT_TRUE(strip && strip->shown()) << "no banner on screen";
        bannerBottom = strip ? strip->ScreenRect().y : static_cast<float>(engine::Screen::height());
        EXPECT_LT(bannerBottom, static_cast<float>(engine::Screen::height()));
        return view;
    }

    // `covered` (world bounds, say of a popup's dimmed backdrop) reaches every corner of `cam`'s view.
    void ExpectCoversView(const engine::Camera& cam, const engine::Bounds& covered, const std::string& what) {
        for (const engine::Vector3 corner : {engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 0)}) {
            const engine::Vector3 p = cam.ViewportToWorldPoint(corner);
            EXPECT_TRUE(p.x >= covered.min().x && p.x <= covered.max().x && p.y >= covered.min().y &&
                        p.y <= covered.max().y)
                << what << ": view corner (" << corner.x << ", " << corner.y << ") is not covered";
        }
    }

    engine::InputSystem* input = nullptr;
    platform::LocalAdNetwork bannerNetwork;
};

} // namespace racetest
