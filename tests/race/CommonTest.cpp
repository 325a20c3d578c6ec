#include "race/Common.h"

#include "platform/LocalGameServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The game reports compile-time ids; the games service on this machine knows them by setting name.
// Both must name the same boards and achievements.
TEST(CommonTest, ServiceIdsMatchTheGamesServiceCatalogue) {
    platform::LocalGameServices services;
    struct Case {
        const char* key;
        const char* id;
    } cases[] = {
        {"IDLeaderBoardDistance", Common::IDLeaderBoardDistance},
        {"IDLeaderBoardScore", Common::IDLeaderBoardScore},
        {"IDLeaderBoardMaxHighSpeedTime", Common::IDLeaderBoardMaxHighSpeedTime},
        {"IDLeaderBoardOppositeDistance", Common::IDLeaderBoardOppositeDistance},
        {"IDAchievement_drive_safe", Common::IDAchievement_drive_safe},
        {"IDAchievement_duel_master", Common::IDAchievement_duel_master},
        {"IDAchievement_tune_my_ride", Common::IDAchievement_tune_my_ride},
        {"IDAchievement_checkpoint_master", Common::IDAchievement_checkpoint_master},
        {"IDAchievement_overtake_master", Common::IDAchievement_overtake_master},
    };
    for (const Case& c : cases) EXPECT_EQ(services.IdForKey(c.key), std::string(c.id)) << c.key;
}

} // namespace
