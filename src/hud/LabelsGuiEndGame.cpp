/*
 * Turns the finished race's counters into the text of the result table. Awake looks up the race
 * controller and hands it to Fill, which branches on the game mode for the title and the first
 * row, then writes the rows common to all modes. The total is kept in _totalScore so that
 * doubleCoins can change it later without reading the race again.
 */
#include "hud/LabelsGuiEndGame.h"

#include "engine/gui/NumberText.h"
#include "engine/render/TextMesh.h"
#include "race/Configuration.h"
#include "race/Game.h"

#include <string>

namespace gui = engine::gui;

namespace {

// A label the panel template left unset is skipped, so a panel may carry only part of the table.
void Set(const engine::Ref<engine::TextMesh>& label, const std::string& text) {
    if (engine::TextMesh* t = label.get()) t->setText(text);
}

} // namespace

void LabelsGuiEndGame::Awake() {
    if (Game* game = Game::Find()) Fill(*game);
}

void LabelsGuiEndGame::Fill(Game& game) {
    Configuration* config = Configuration::Instance();
    _gameMode = config->getGameMode();
    // The money column repeats the race's own sums in float, so a row shows what the score got.
    const float c = game.getCoeficienteMoney();

    if (_gameMode == eGameMode::Race) {
        Set(LabelCheckPoint, "Win Race");
        Set(LabelGameOver, game._playerWinRace ? "You Win" : "You Lose");
        if (engine::TextMesh* t = LabelGameOver.get()) t->color = game._playerWinRace ? titleWinColor : titleLoseColor;
        Set(InfoLabelCheckpoints, "");
        if (game._playerWinRace) {
            const int carType = static_cast<int>(config->getPlayerCarType());
            // A win pays the base amount once, plus once more for each step of the car type's
            // number: type 0 gives 1 x ScoreWinRace, type 2 gives 3 x, before the money
            // coefficient.
            const float win = static_cast<float>(game.ScoreWinRace + game.ScoreWinRace * carType);
            Set(MoneyLabelCheckpoints, gui::NumberText::N0(c * win));
        } else {
            Set(MoneyLabelCheckpoints, "0");
        }
    } else {
        Set(LabelCheckPoint, "CheckPoints");
        Set(LabelGameOver, "Game Over");
        if (engine::TextMesh* t = LabelGameOver.get()) t->color = titleGameOverColor;
        Set(InfoLabelCheckpoints, gui::NumberText::N0(game._checkPointCount));
        Set(MoneyLabelCheckpoints, gui::NumberText::N0(c * static_cast<float>(game._checkPointCount) *
                                                       static_cast<float>(game.ScoreCheckpoint)));
    }

    Set(LabelScore, "score " + gui::NumberText::N0(game._score));
    // A tie is not a new best, and neither is a score under 1: 0.4 against an earlier best of 0
    // still shows the "best" line.
    _newBest = game._score > game._bestScoreBefore && game._score >= 1.f;
    Set(LabelBest, _newBest ? std::string(kNewBest) : "best " + gui::NumberText::N0(game._bestScoreBefore));
    if (engine::TextMesh* t = LabelBest.get()) t->color = _newBest ? newBestColor : bestColor;
    // Taken from the race rather than added up from the rows, since each row is formatted on its
    // own and their rounded figures need not add up to it.
    _totalScore = game.getEarnedCoins();
    ShowTotal();
    // Only the shown amount is in kilometres; the money rows multiply the undivided distance. A
    // _distance of 2500 reads 2.5 Km and pays c * 2500 * ScoreDistance.
    Set(InfoLabelDistance, gui::NumberText::N1(game._distance / 1000.f) + " Km");
    Set(InfoLabelOppositeDistance, gui::NumberText::N1(game._oppositeDistance / 1000.f) + " Km");
    Set(InfoLabelHighSpeedTime, gui::NumberText::N1(game._totalHighSpeedTime) + "s");
    Set(InfoLabelOverTakes, gui::NumberText::N0(game._cantOverTakes));
    Set(MoneyLabelDistance, gui::NumberText::N0(c * game._distance * static_cast<float>(game.ScoreDistance)));
    Set(MoneyLabelOppositeDistance,
        gui::NumberText::N0(c * game._oppositeDistance * static_cast<float>(game.ScoreOppositeDistance)));
    Set(MoneyLabelHighSpeedTime,
        gui::NumberText::N0(c * game._totalHighSpeedTime * static_cast<float>(game.ScoreHighSpeedTime)));
    Set(MoneyLabelOverTakes,
        gui::NumberText::N0(c * static_cast<float>(game._cantOverTakes) * static_cast<float>(game.ScoreOverTake)));
}

void LabelsGuiEndGame::doubleCoins() {
    // Each call doubles the current value, so 100 becomes 200 and then 400: call it once per
    // reward. Only this panel's total changes here, not the race's own count.
    _totalScore = 2 * _totalScore;
    ShowTotal();
}

// Coins read the same in the rows and the total: thousands grouped.
void LabelsGuiEndGame::ShowTotal() { Set(LabelMoney, "total " + gui::NumberText::N0(_totalScore)); }
