// The sky over each landscape of the day race, as the race camera clears it: a sky colour (blue, grey
// or a warm glow), never green, and darker towards the zenith.
#include "RaceScene.h"

#include "engine/render/Camera.h"
#include "world/SkyDome.h"

#include <algorithm>

namespace {

using engine::Color;

class RaceSky : public racetest::RaceScene {};

TEST_F(RaceSky, EveryLandscapeHasASkyColourByDay) {
    ASSERT_NE(Load(), nullptr);
    engine::GameObject* dome = engine::GameObject::Find("SkyDome");
    ASSERT_NE(dome, nullptr);
    SkyDome* sky = dome->GetComponent<SkyDome>();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->skyCamera);
    struct Case {
        eRoadType kind;
        const char* name;
    } cases[] = {{eRoadType::TokyoCity, "Tokyo"},
                 {eRoadType::Acker, "Acker"},
                 {eRoadType::City, "City"},
                 {eRoadType::Forest, "Forest"},
                 {eRoadType::CanyonA, "Canyon"},
                 {eRoadType::ForestToAcker, "forest into the fields"},
                 {eRoadType::AckerToCity, "fields into the city"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->setRoadType(c.kind);
        Frames(3);
        const Color h = sky->skyCamera->backgroundColor;
        EXPECT_LE(h.g, std::max(h.r, h.b) + 0.02f) << "green horizon " << h.r << "," << h.g << "," << h.b;
        EXPECT_LT(sky->zenith.r + sky->zenith.g + sky->zenith.b, h.r + h.g + h.b) << "darker overhead";
    }
}

} // namespace
