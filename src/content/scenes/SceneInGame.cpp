#include "content/scenes/SceneInGame.h"

#include "content/TemplateLists.h"
#include "content/cars/CarTemplates.h"
#include "content/hud/HudStyle.h"
#include "content/hud/HudTemplates.h"
#include "content/roads/RaceWorld.h"
#include "content/roads/RoadTemplates.h"
#include "content/scenes/RaceTuning.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextMesh.h"
#include "hud/LabelPlate.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/UIPlaces.h"
#include "world/PrefabsList.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kPlaceLabelY = 2.75f;

// The name of the place being driven through, high in the middle of the screen between the top
// read-outs and the countdown's signs, on the GUI layer, with a soft dark copy and a plate behind it
// so it reads over a bright sky.
engine::TextMesh* PlaceText(GameObject* go, const engine::Color& color) {
    auto* text = go->AddComponent<engine::TextMesh>();
    text->setAnchor(engine::TextAnchor::MiddleCenter);
    text->setAlignment(engine::TextAlignment::Center);
    text->setFontStyle(engine::FontStyle::Bold);
    text->setFontSize(10);
    text->setCharacterSize(0.42f); // one em = 0.42 GUI units, a little under the timer digits
    text->color = color;
    return text;
}

// A dark pill behind the name, fitted to it, so it reads over a bright sky or sunlit rock.
void AddPlate(GameObject* label, engine::TextMesh* text) {
    constexpr float kHeight = 0.56f;
    auto material = engine::gui::Flat(engine::Color(hudstyle::kPlate.r, hudstyle::kPlate.g, hudstyle::kPlate.b, 0));
    engine::MeshBuilder middle, left, right;
    engine::gui::AddRect(middle, {0, 0}, {1, kHeight}, engine::Color::White());
    engine::gui::AddRing(left, {0, 0}, 0, kHeight * 0.5f, engine::Color::White(), 0, 90, 180, 16);
    engine::gui::AddRing(right, {0, 0}, 0, kHeight * 0.5f, engine::Color::White(), 0, -90, 180, 16);
    auto* plate = label->AddComponent<LabelPlate>();
    plate->label = text;
    plate->material = material;
    // Behind the text and its shadow, drawn before them.
    auto piece = [&](const char* name, const engine::MeshBuilder& b) {
        GameObject* go = engine::gui::MeshChild(&label->transform(), name, b, -1, material);
        go->transform().setLocalPosition(Vector3(0, 0.01f, 0.03f));
        return go;
    };
    plate->middle = piece("PlateMiddle", middle);
    plate->left = piece("PlateLeft", left);
    plate->right = piece("PlateRight", right);
}

void BuildPlaceLabel() {
    GameObject* go = GameObject::Create("UIPlaces");
    go->transform().setPosition(Vector3(0, kPlaceLabelY, 0.f));
    GameObject* back = GameObject::Create("Shadow", &go->transform());
    back->transform().setLocalPosition(Vector3(0.035f, -0.035f, 0.01f));
    auto* places = go->AddComponent<UIPlaces>();
    places->shadow = PlaceText(back, engine::Color(0.f, 0.f, 0.f, 0.f));
    places->place = PlaceText(go, engine::Color(1.f, 0.93f, 0.78f, 0.f));
    AddPlate(go, places->place.get());
    go->SetLayerRecursively(hudstyle::kGuiLayer);
}

} // namespace

void BuildRaceScene(bool night) {
    // The choice of the next race: the scene itself says whether it is night.
    Configuration::Instance()->setNightMode(night);
    // A race at one time of day does not need the road plans an earlier race made for the other.
    ReleaseRoadPlans(!night);

    BuildMusicSource();
    EnsurePrefabsList();
    BuildRaceLighting(night);
    BuildRaceCamera(night);
    BuildRoadLights();

    GameObject* spawner = GameObject::Create("IACarSpawner");
    spawner->transform().setPosition(Vector3(10, 0, 100));
    SetUpIACarSpawner(*spawner);

    BuildGuiCamera();
    BuildCountDown();
    BuildPlaceLabel();

    // Last, so every object it looks for on start is there.
    GameObject* gameObject = GameObject::Create("Game");
    gameObject->AddComponent<engine::AudioSource>();
    Game* game = gameObject->AddComponent<Game>();
    RaceTuning::Get().ApplyTo(*game);
    ApplyTrafficTuning(*game);
}
