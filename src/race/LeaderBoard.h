#pragma once
#include "engine/core/Component.h"

// Forwards the race results to the game-services leaderboards. On the scene object "LeaderBoard",
// kept across scene loads once created. Reports are fire-and-forget; each callback logs
// "Report Score: <value> with result: True|False".
class LeaderBoard : public engine::Component {
public:
    void reportScore(float pScore);
    void reportMaxHighSpeedTime(float pScore);
    void reportDistance(float pScore);
    void reportOppositeDistance(float pScore);
    // Opens the achievements screen of the games service.
    void showLeaderBoard();
    void Initialize() {}

private:
    void Report(float pScore, const char* id);
};
