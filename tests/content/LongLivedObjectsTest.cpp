/*
 * Checks that CreateLongLivedObjects makes its objects once, that they outlive scene changes, and
 * that the services behind them are the desktop ones. The test calls it twice, loads two scenes
 * with a frame after each, and then looks the objects up by name, component and count. An object
 * made by the first scene must be gone by then, which shows that the change of scene really clears
 * what is not persistent.
 */
#include "content/LongLivedObjects.h"

#include "ads/EditorPlatform.h"
#include "ads/KeloAds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "market/Store.h"
#include "platform/LocalGameServices.h"
#include "race/LeaderBoard.h"
#include "race/RaceTestSupport.h"
#include "services/GameServicesManager.h"
#include "startup/Logger.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

class LongLivedObjectsTest : public ::testing::Test {
protected:
    // The default provider is static and outlives a test, so it is cleared on both sides: no
    // earlier choice decides the result here, and none is left for later tests.
    LongLivedObjectsTest() { GameServicesManager::SetDefaultProvider(nullptr); }
    ~LongLivedObjectsTest() override { GameServicesManager::SetDefaultProvider(nullptr); }

    // Declared before the engine, so it is set up first and torn down last.
    racetest::FreshInstall install;
    engine::Engine engine;
};

TEST_F(LongLivedObjectsTest, EachOnceAndKeptAcrossSceneLoads) {
    engine.scenes().Register("A", [] { GameObject::Create("SceneThing"); });
    engine.scenes().Register("B", [] {});
    CreateLongLivedObjects();
    CreateLongLivedObjects(); // a second call adds nothing
    engine.LoadSceneNow("A");
    engine.Frame(1 / 60.f);
    engine.LoadSceneNow("B");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(GameObject::Find("SceneThing"), nullptr);

    // The results are worked out while the table is built, and && keeps GetComponent from being
    // called on a missing object.
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"Logger", GameObject::Find("Logger") && GameObject::Find("Logger")->GetComponent<Logger>()},
        {"Store", GameObject::Find("Store") && GameObject::Find("Store")->GetComponent<Market::Store>()},
        {"KeloAds", GameObject::Find("KeloAds") && GameObject::Find("KeloAds")->GetComponent<KeloAds>()},
        {"GameServicesManager", GameObject::Find("GameServicesManager") &&
                                    GameObject::Find("GameServicesManager")->GetComponent<GameServicesManager>()},
        {"LeaderBoard",
         GameObject::Find("LeaderBoard") && GameObject::Find("LeaderBoard")->GetComponent<LeaderBoard>()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.found) << c.name;
        GameObject* go = GameObject::Find(c.name);
        EXPECT_TRUE(go && go->persistent()) << c.name;
    }
    // Find returns a single object, so a duplicate from the second call would show up in these
    // counts and not in the loop above.
    EXPECT_EQ(engine::FindObjectsOfType<Market::Store>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<KeloAds>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<LeaderBoard>().size(), 1u);

    // The facade answers on the desktop platform and the games service is the local one.
    ASSERT_NE(KeloAds::GetInstance(), nullptr);
    // The cast gives null for a platform of another type, so this checks which one was chosen and
    // not just that there is one.
    EXPECT_NE(dynamic_cast<EditorPlatform*>(KeloAds::GetInstance()->platform()), nullptr);
    ASSERT_NE(GameServicesManager::GetInstance(), nullptr);
    EXPECT_NE(dynamic_cast<platform::LocalGameServices*>(&GameServicesManager::GetInstance()->provider()), nullptr);
    EXPECT_TRUE(Market::Store::Instance()->Initialized());
}

} // namespace
