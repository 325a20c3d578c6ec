/*
 * Builds the object that holds the race's car, road and traffic templates, either outright or only
 * when it is missing.
 */
#include "content/TemplateLists.h"

#include "content/cars/CarTemplates.h"
#include "content/roads/RoadTemplates.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/GameObject.h"
#include "world/PrefabsList.h"

engine::GameObject* BuildPrefabsList() {
    engine::GameObject* go = engine::GameObject::Create("PrefabsList");
    go->setTag("PrefabsList");
    auto* lists = go->AddComponent<PrefabsList>();
    RegisterCarTemplates(*lists);
    RegisterRoadTemplates(*lists);
    RegisterTrafficTemplates(*lists);
    return go;
}

void EnsurePrefabsList() {
    // The check is made here only; each direct call of the builder creates another object.
    if (!PrefabsList::Instance()) BuildPrefabsList();
}
