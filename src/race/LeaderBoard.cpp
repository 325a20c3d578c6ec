/*
 * Submits race results to the games service, one leaderboard id per public report method, and logs
 * the outcome when the service calls back. The report methods share Report, which drops the score
 * silently when there is no GameServicesManager instance.
 */
#include "race/LeaderBoard.h"

#include "race/Common.h"
#include "services/GameServicesManager.h"
#include "startup/Logger.h"

#include <cstdio>
#include <string>

namespace {

// Seven significant digits without trailing zeros: 1234.5 gives "1234.5", 12345678 gives
// "1.234568e+07". Used for the log line; the service receives the float itself.
std::string FormatScore(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

} // namespace

void LeaderBoard::Report(float pScore, const char* id) {
    GameServicesManager* services = GameServicesManager::GetInstance();
    if (!services) return;
    std::string value = FormatScore(pScore);
    // The text is captured by copy, so the callback does not depend on this call's locals.
    services->Report(
        [value](bool success) {
            Logger::Write("LeaderBoard", "Report Score: " + value + " with result: " + (success ? "True" : "False"));
        },
        pScore, id);
}

void LeaderBoard::reportScore(float pScore) { Report(pScore, Common::IDLeaderBoardScore); }
void LeaderBoard::reportMaxHighSpeedTime(float pScore) { Report(pScore, Common::IDLeaderBoardMaxHighSpeedTime); }
void LeaderBoard::reportDistance(float pScore) { Report(pScore, Common::IDLeaderBoardDistance); }
void LeaderBoard::reportOppositeDistance(float pScore) { Report(pScore, Common::IDLeaderBoardOppositeDistance); }

void LeaderBoard::showLeaderBoard() {
    if (GameServicesManager* services = GameServicesManager::GetInstance()) services->OpenLeaderboard();
}
