/*
 * Maps road kinds and car types to template arrays and keeps one instance of them alive across
 * scenes. getRandomRoad goes through getRoadList, whose switch is the one place that ties a kind
 * to its array. Awake claims the shared instance and OnDestroy gives it up, so Instance is null
 * before the first Awake.
 */
#include "world/PrefabsList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <string>

engine::Template PrefabsList::getRandomRoad(eRoadType pType) const {
    const TemplateList* list = getRoadList(pType);
    if (!list) return {};
    if (list->empty()) {
        engine::Log::Error(std::string("PrefabsList: no road template for ") + ToString(pType));
        return {};
    }
    // The pick is used as an index without a further check, so this relies on Range leaving out
    // its upper bound: 3 templates give 0, 1 or 2.
    const int pick = engine::Random::Global().Range(0, static_cast<int>(list->size()));
    return (*list)[static_cast<size_t>(pick)];
}

const PrefabsList::TemplateList* PrefabsList::getRoadList(eRoadType pType) const {
    // Casting const away is harmless here: the other overload only takes the address of a member,
    // and the result becomes const again on return.
    return const_cast<PrefabsList*>(this)->getRoadList(pType);
}

// The pointer leads into this component, so it must not be kept beyond the component's life. A new
// road kind needs its own case here, or it ends at the null below.
PrefabsList::TemplateList* PrefabsList::getRoadList(eRoadType pType) {
    switch (pType) {
    case eRoadType::TokyoCity: return &TokioCity;
    case eRoadType::TokyoSuburbs: return &TokyoSuburbs;
    case eRoadType::TokyoBridgeStart: return &TokyoBridgeStart;
    case eRoadType::TokyoBridgeEnd: return &TokyoBridgeEnd;
    case eRoadType::Forest: return &Forest;
    case eRoadType::ForestToCity: return &ForestToCity;
    case eRoadType::ForestToAcker: return &ForestToAcker;
    case eRoadType::AckerToFores: return &AckerToForest;
    case eRoadType::AckerToCity: return &AckerToCity;
    case eRoadType::Acker: return &Acker;
    case eRoadType::CanyonBridge: return &CanyonBridge;
    case eRoadType::CanyonA: return &CanyonA;
    case eRoadType::CanyonB: return &CanyonB;
    case eRoadType::CanyonC: return &CanyonC;
    case eRoadType::Tunnel: return &Tunnel;
    case eRoadType::Tunnel2: return &Tunnel2;
    case eRoadType::Tunnel3: return &Tunnel3;
    case eRoadType::CanyonTunnelIn: return &CanyonTunnelIn;
    case eRoadType::CanyonTunnelIn2: return &CanyonTunnelIn2;
    case eRoadType::CanyonTunnelIn3: return &CanyonTunnelIn3;
    case eRoadType::CityToForest: return &CityToForest;
    case eRoadType::CityToAcker: return &CityToAcker;
    case eRoadType::City: return &City;
    case eRoadType::TokyoChekPoint: return &TokioCheck;
    case eRoadType::CanyonCheckPoint: return &CanyonCheck;
    case eRoadType::ForestCheckPoint: return &ForestCheck;
    case eRoadType::AckerCheckPoint: return &AckerCheck;
    case eRoadType::CityCheckPoint: return &CityCheck;
    }
    return nullptr;
}

engine::Template PrefabsList::getPlayerCar(ePlayerCarType pType) const {
    const int i = static_cast<int>(pType);
    // The type is a plain cast to an index, so both ends are checked: with 5 cars, 0 to 4 pass,
    // while -1 and 5 are logged and give an invalid template.
    if (i < 0 || i >= static_cast<int>(PlayerCars.size())) {
        engine::Log::Error("PrefabsList: no player car template " + std::to_string(i));
        return {};
    }
    return PlayerCars[static_cast<size_t>(i)];
}

PrefabsList* PrefabsList::Instance() { return _instance.get(); }

void PrefabsList::Awake() {
    if (_instance && _instance.get() != this) {
        // The lists of the first race scene are already alive and identical: keep those.
        engine::Destroy(&gameObject());
        // Leaving here keeps the duplicate from taking over _instance or being carried into later
        // scenes.
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void PrefabsList::OnDestroy() {
    // A duplicate is destroyed too; without this test its end would clear the reference to the
    // surviving list.
    if (_instance.get() == this) _instance.reset();
}
