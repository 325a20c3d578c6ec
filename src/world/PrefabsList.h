#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "race/Enums.h"

#include <vector>

// The template lists of the race, on the scene object tagged "PrefabsList": one array of road segment
// templates per road kind, the drivable cars, the traffic cars and the car effects. The object survives
// scene changes; a second PrefabsList created later (the race scene is built again for every race)
// gives way to the first one and removes its object.
class PrefabsList : public engine::Component {
public:
    using TemplateList = std::vector<engine::Template>;

    // A template picked uniformly at random from the array of that kind; an invalid template for a
    // kind outside 0 .. 27 or an empty array (logged).
    engine::Template getRandomRoad(eRoadType pType) const;
    // The array serving a road kind; null outside 0 .. 27.
    TemplateList* getRoadList(eRoadType pType);
    const TemplateList* getRoadList(eRoadType pType) const;

    // The car template of that type (PlayerCars in ePlayerCarType order); invalid when missing.
    engine::Template getPlayerCar(ePlayerCarType pType) const;
    const TemplateList& getIACarsList() const { return IACars; }
    engine::Template getSkidMark() const { return SkidMark; }
    engine::Template getSpark() const { return Spark; }
    engine::Template getCarFlames() const { return CarFlames; }

    // The live list of the process (the first one created); null when none.
    static PrefabsList* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Road segment templates, one array per kind (the kind served is in the comment where the name
    // differs).
    TemplateList TokioCity; // TokyoCity
    TemplateList TokyoSuburbs;
    TemplateList TokyoBridgeStart;
    TemplateList TokyoBridgeEnd;
    TemplateList TokioCheck; // TokyoChekPoint
    TemplateList Forest;
    TemplateList ForestCheck; // ForestCheckPoint
    TemplateList ForestToCity;
    TemplateList ForestToAcker;
    TemplateList AckerToForest; // AckerToFores
    TemplateList AckerToCity;
    TemplateList Acker;
    TemplateList AckerCheck; // AckerCheckPoint
    TemplateList CanyonBridge;
    TemplateList CanyonA;
    TemplateList CanyonB;
    TemplateList CanyonC;
    TemplateList CanyonCheck; // CanyonCheckPoint
    TemplateList Tunnel;
    TemplateList Tunnel2;
    TemplateList Tunnel3;
    TemplateList CanyonTunnelIn;
    TemplateList CanyonTunnelIn2;
    TemplateList CanyonTunnelIn3;
    TemplateList CityToForest;
    TemplateList CityToAcker;
    TemplateList City;
    TemplateList CityCheck; // CityCheckPoint

    TemplateList PlayerCars; // drivable cars, indexed by ePlayerCarType
    TemplateList IACars;     // traffic cars
    engine::Template SkidMark;
    engine::Template Spark;
    engine::Template CarFlames;

private:
    static inline engine::Ref<PrefabsList> _instance;
};
