/*
 * Checks that opening the leaderboard through a manager backed by the local game services first
 * signs the player in and then leaves the overlay open on its leaderboards kind.
 */
#include "engine/core/Engine.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "platform/GameServicesOverlay.h"
#include "services/GameServicesManager.h"

#include <gtest/gtest.h>

using namespace engine;

// The manager opens the desktop service's own screen, signing in first when needed.
TEST(GameServicesOverlayWiring, OpenLeaderboardSignsInThenShowsTheOverlay) {
    iotest::TempDir dir;
    auto saved = DataPaths::DataDirOverride();
    DataPaths::SetDataDirOverride(dir.path());
    {
        // The inner scope destroys the engine before the data directory override is put back, so
        // no object is torn down against the restored directory.
        Engine engine;
        auto local = std::make_shared<platform::LocalGameServices>();
        platform::GameServicesOverlay::Attach(*local);
        auto* manager = GameObject::Create("GameServices")->AddComponent<GameServicesManager>(local);
        EXPECT_FALSE(local->IsAuthenticated());
        manager->OpenLeaderboard();
        EXPECT_TRUE(local->IsAuthenticated());
        ASSERT_TRUE(platform::GameServicesOverlay::IsOpen());
        EXPECT_EQ(FindObjectOfType<platform::GameServicesOverlay>()->kind(),
                  platform::GameServicesOverlay::Kind::Leaderboards);
    }
    DataPaths::SetDataDirOverride(saved);
}
