#include "content/scenes/LoadingTemplates.h"

#include "content/TemplateLists.h"
#include "content/cars/CarTemplates.h"
#include "content/hud/InGamePanel.h"
#include "content/hud/PausePanel.h"
#include "content/hud/RevivePanel.h"
#include "content/roads/RaceWorld.h"
#include "content/roads/RoadTemplates.h"
#include "content/scenes/RaceTuning.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "world/PrefabsList.h"
#include "world/WorldTags.h"

#include <functional>

namespace {

using engine::GameObject;
using engine::Template;

// Builds `t` under `root`, out of sight far below the world (the loading screen's camera sees none of it).
void Make(GameObject* root, const Template& t) {
    if (!t.valid()) return;
    engine::Instantiate(t, engine::Vector3(0, -1000, 0), engine::Quaternion(1, 0, 0, 0), &root->transform());
}

void MakeAll(GameObject* root, const PrefabsList::TemplateList& list) {
    for (const Template& t : list) Make(root, t);
}

// The lists filled as the race fills them, held apart from the scenes (no object, so it never takes
// the place of the kept one).
struct LooseLists {
    PrefabsList lists;
    explicit LooseLists(const std::function<void(PrefabsList&)>& fill) { fill(lists); }
};

GameObject* BuildObjects() {
    GameObject* root = GameObject::Create("PrefabsObjects");
    LooseLists loose(RegisterCarTemplates);
    Make(root, loose.lists.getSkidMark());
    Make(root, loose.lists.getSpark());
    Make(root, loose.lists.getCarFlames());
    // The race's own sounds (horn, skid, checkpoint, crashes...), made once and kept by the resources.
    RaceTuning::Get().LoadSounds();
    // The end panel books the race's result as it wakes, so it is built only by a race.
    for (GameObject* (*build)() : {BuildInGamePanel, BuildPausePanel, BuildRevivePanel})
        if (GameObject* panel = build()) panel->transform().SetParent(&root->transform(), false);
    return root;
}

GameObject* BuildPlayerCars() {
    GameObject* root = GameObject::Create("PrefabsPlayerCars");
    LooseLists loose(RegisterCarTemplates);
    MakeAll(root, loose.lists.PlayerCars);
    return root;
}

GameObject* BuildTrafficCars() {
    GameObject* root = GameObject::Create("PrefabsIAcars");
    LooseLists loose(RegisterTrafficTemplates);
    MakeAll(root, loose.lists.getIACarsList());
    return root;
}

GameObject* BuildRoads() {
    GameObject* root = GameObject::Create("PrefabsRoads");
    LooseLists loose(RegisterRoadTemplates);
    for (int kind = 0; kind < 28; ++kind)
        if (const PrefabsList::TemplateList* list = loose.lists.getRoadList(static_cast<eRoadType>(kind));
            list && !list->empty())
            Make(root, list->front());
    // The segments built here keep their meshes while the loading screen lasts; the race makes the plans
    // of the few segments it places as it places them (about a millisecond each), so the 40 plans of
    // both times of day (60 MB) are not all held through the menus and the race.
    ReleaseRoadPlans(false);
    ReleaseRoadPlans(true);
    return root;
}

} // namespace

void RegisterLoadingTemplates(engine::Engine& engine) {
    engine::Templates& t = engine.templates();
    t.Register("PrefabsObjects", BuildObjects);
    t.Register("PrefabsPlayerCars", BuildPlayerCars);
    t.Register("PrefabsIAcars", BuildTrafficCars);
    t.Register("PrefabsRoads", BuildRoads);
    t.Register("PrefabsList", BuildPrefabsList);
    t.Register("MusicSource", [] { return BuildMusicSource(); });
}
