/*
 * Checks the lookup of road, car and effect templates by kind, and the rule that one template list
 * lives on across scenes. A WorldFixture made with false starts with empty road lists, so a test
 * can fill in just what it needs; one made with true has roads for every kind. Lookups that find
 * nothing give a null list or an invalid template.
 */
#include "WorldTestSupport.h"

#include "engine/core/Templates.h"
#include "world/CircuitTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::GameObject;

// The lambda keeps the pointer and not the characters, so pass a string literal or another string
// that outlives the template.
engine::Template Named(const char* name) {
    return engine::Template{name, [name] { return GameObject::Create(name); }};
}

TEST(PrefabsList, EveryKindHasItsOwnArrayAndOutOfRangeKindsHaveNone) {
    worldtest::WorldFixture world(false);
    // Holds addresses: two kinds that shared an array would collapse into one entry and leave the
    // set smaller than the number of kinds.
    std::set<const PrefabsList::TemplateList*> arrays;
    for (int k = 0; k < kRoadTypeCount; ++k) {
        const PrefabsList::TemplateList* list = world.prefabs->getRoadList(static_cast<eRoadType>(k));
        ASSERT_NE(list, nullptr) << k;
        arrays.insert(list);
    }
    EXPECT_EQ(arrays.size(), static_cast<size_t>(kRoadTypeCount));
    EXPECT_EQ(world.prefabs->getRoadList(static_cast<eRoadType>(28)), nullptr);
    EXPECT_EQ(world.prefabs->getRoadList(static_cast<eRoadType>(-1)), nullptr);
    // An unknown kind and a known kind with an empty array give the same answer, an invalid
    // template.
    EXPECT_FALSE(world.prefabs->getRandomRoad(static_cast<eRoadType>(28)).valid());
    EXPECT_FALSE(world.prefabs->getRandomRoad(eRoadType::Forest).valid()); // empty array
    // The arrays whose names differ from their kinds.
    EXPECT_EQ(world.prefabs->getRoadList(eRoadType::TokyoCity), &world.prefabs->TokioCity);
    EXPECT_EQ(world.prefabs->getRoadList(eRoadType::TokyoChekPoint), &world.prefabs->TokioCheck);
    EXPECT_EQ(world.prefabs->getRoadList(eRoadType::AckerToFores), &world.prefabs->AckerToForest);
    EXPECT_EQ(world.prefabs->getRoadList(eRoadType::CityCheckPoint), &world.prefabs->CityCheck);
}

TEST(PrefabsList, RandomRoadPicksEveryTemplateOfTheKind) {
    worldtest::WorldFixture world(false);
    world.prefabs->City = {Named("A"), Named("B"), Named("C")};
    std::set<std::string> seen;
    // With an even draw, the chance that 200 picks miss one of three templates is practically nil.
    for (int i = 0; i < 200; ++i) seen.insert(world.prefabs->getRandomRoad(eRoadType::City).name);
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST(PrefabsList, CarsAndEffectsByType) {
    worldtest::WorldFixture world(false);
    world.prefabs->PlayerCars = {Named("Pontiac"), Named("Shelby")};
    world.prefabs->SkidMark = Named("Skid");
    EXPECT_EQ(world.prefabs->getPlayerCar(ePlayerCarType::CarShelby).name, "Shelby");
    // Only two cars are listed, so a type without an entry must come back invalid.
    EXPECT_FALSE(world.prefabs->getPlayerCar(ePlayerCarType::CarAston).valid());
    EXPECT_EQ(world.prefabs->getSkidMark().name, "Skid");
    EXPECT_FALSE(world.prefabs->getSpark().valid());
    EXPECT_TRUE(world.prefabs->getIACarsList().empty());
}

TEST(PrefabsList, TheFirstListSurvivesScenesAndALaterOneGivesWay) {
    worldtest::WorldFixture world(false);
    world.Frame();
    EXPECT_EQ(PrefabsList::Instance(), world.prefabs);
    EXPECT_TRUE(world.prefabs->gameObject().persistent());
    // Allocated by hand so that it can be ended before the next frame, while the rest of the test
    // goes on.
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* second = GameObject::Create("PrefabsList");
    second->setTag("PrefabsList");
    second->AddComponent<PrefabsList>();
    delete scope;
    // A Ref turns false once its object is destroyed, where the raw pointer would dangle.
    engine::Ref<GameObject> ref = second;
    world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameObject::FindWithTag("PrefabsList"), &world.prefabs->gameObject());
}

TEST(PrefabsList, EveryArrayTheCircuitsUseHoldsARoad) {
    worldtest::WorldFixture world(true);
    for (int c = 0; c < CircuitTable::cCircuits; ++c)
        for (const CircuitTable::Run& run : CircuitTable::Cycle(c))
            EXPECT_FALSE(world.prefabs->getRoadList(run.roadType)->empty()) << ToString(run.roadType);
    // Goes beyond the circuits: kinds that no cycle uses must have a road to draw as well.
    for (int k = 0; k < kRoadTypeCount; ++k)
        EXPECT_TRUE(world.prefabs->getRandomRoad(static_cast<eRoadType>(k)).valid())
            << ToString(static_cast<eRoadType>(k));
}

} // namespace
