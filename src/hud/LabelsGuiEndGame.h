#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "race/Enums.h"

namespace engine {
class TextMesh;
}
class Game;

// The result table of the end-of-race screen: the title, the score, one row per scoring rule with
// the amount reached and the coins it paid, and the total coins. Filled once, when the panel is made,
// from the race controller "Game"; only the total changes afterwards (doubleCoins).
class LabelsGuiEndGame : public engine::Component {
public:
    // Fills every label from the race controller; does nothing without one.
    void Fill(Game& game);
    // The total doubles (a watched rewarded video paid the same coins again).
    void doubleCoins();
    int totalScore() const { return _totalScore; }
    bool newBest() const { return _newBest; }

    void Awake() override;

    // --- Scene values (set by the panel template) ---
    engine::Ref<engine::TextMesh> LabelMoney, LabelScore, LabelGameOver, LabelCheckPoint;
    engine::Ref<engine::TextMesh> InfoLabelDistance, InfoLabelHighSpeedTime, InfoLabelOverTakes,
        InfoLabelOppositeDistance, InfoLabelCheckpoints;
    engine::Ref<engine::TextMesh> MoneyLabelDistance, MoneyLabelHighSpeedTime, MoneyLabelOverTakes,
        MoneyLabelOppositeDistance, MoneyLabelCheckpoints;
    // The player's best score beside this race's: "best 12,345", or kNewBest in newBestColor when
    // this race beat it.
    engine::Ref<engine::TextMesh> LabelBest;
    static constexpr const char* kNewBest = "new best!";
    engine::Color bestColor = engine::Color::White(), newBestColor = engine::Color::White();
    // The title's colour for a won race, a lost race and the traffic modes' "Game Over".
    engine::Color titleWinColor = engine::Color::White(), titleLoseColor = engine::Color::White(),
                  titleGameOverColor = engine::Color::White();

    eGameMode _gameMode = eGameMode::OneWay;
    int _totalScore = 0;

private:
    bool _newBest = false;
    void ShowTotal();
};
