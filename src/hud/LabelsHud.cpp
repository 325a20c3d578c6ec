/*
 * Copies the race controller's state into the panel's labels, bars and banners. Start caches the
 * controller and the mode and puts the banners in their hidden places; Update then does nothing if
 * no controller was found. Score, timer and distance are written every frame, while the three
 * counters are compared with the last value seen, so that a change both rewrites the label and
 * calls its banner in. Race mode adds the gap to the rival.
 */
#include "hud/LabelsHud.h"

#include "engine/core/GameObject.h"
#include "engine/gui/NumberText.h"
#include "engine/render/TextMesh.h"
#include "hud/LevelBarHealth.h"
#include "hud/ShowBar.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/CarController.h"

#include <algorithm>
#include <cmath>

namespace gui = engine::gui;

using engine::GameObject;

void LabelsHud::Start() {
    _game = Game::Find();
    _gameMode = Configuration::Instance()->getGameMode();
    // init records the banner's current position as its shown one, so it has to run before
    // anything slides. The high-speed banner hides to the left, the other two to the right.
    if (ShowBar* bar = HighSpeedTimeBar.get()) bar->init(true);
    if (ShowBar* bar = OppositeDistanceBar.get()) bar->init(false);
    if (ShowBar* bar = OverTakesBar.get()) bar->init(false);
    // No clock against the rival.
    if (_gameMode == eGameMode::Race && LabelTimer)
        if (engine::Transform* group = LabelTimer->transform().parent()) group->gameObject().SetActive(false);
    // Set without asking for the old value: Update keeps a bar that reads 0 at 0, so a 0 left in
    // the material would otherwise never fill again.
    if (LevelBarHealth* bar = levelHealth.get()) bar->setHealth(_game ? _game->_healt / 100.f : 0.f);
    _highSpeedTime = 0;
    _oppositeDistance = 0;
    _overTakes = 0;
}

// Each label passes its own buffer, which keeps its storage between frames.
void LabelsHud::SetNumber(engine::TextMesh* label, std::string& buffer, double value, int decimals) {
    if (!label) return;
    gui::NumberText::FormatInto(buffer, value, decimals);
    label->setText(buffer);
}

void LabelsHud::Update() {
    Game* game = _game.get();
    if (!game) return;

    SetNumber(LabelScore.get(), scoreText_, game->_score, 0);

    const bool playing = game->getGameState() == eGameState::play;
    // Outside play the other modes leave the last speed standing, while race mode goes on reading
    // the car.
    if (playing || _gameMode == eGameMode::Race)
        if (GameObject* playerCar = game->getPlayerCar())
            if (auto* car = playerCar->GetComponent<CarController>())
                SetNumber(LabelSpeed.get(), speedText_, car->speedometer.KPH, 0);

    // An emptied bar stays empty while this panel lives; a revive brings a fresh panel.
    if (LevelBarHealth* bar = levelHealth.get())
        bar->setHealth(bar->health() <= 0 ? 0.f : std::clamp(game->_healt / 100.f, 0.f, 1.f));

    SetNumber(LabelTimer.get(), timerText_, game->_timer, 1);
    // Race mode counts down: with a RaceDistance of 3000 and 1200 driven, 1800 metres are left and
    // the label gets 1.8.
    const float metres = _gameMode == eGameMode::Race ? game->RaceDistance - game->_distance : game->_distance;
    SetNumber(LabelDistance.get(), distanceText_, metres / 1000.f, 1);

    // The stored value is a plain copy of the controller's, so an exact float comparison is enough
    // to notice a change. Any change counts, a drop back to 0 included.
    if (game->_oppositeDistance != _oppositeDistance) {
        _oppositeDistance = game->_oppositeDistance;
        SetNumber(LabelOppositeDistance.get(), oppositeText_, _oppositeDistance / 1000.f, 1);
        showBarOppositeDistance();
    }
    if (game->_lastHighSpeedTime != _highSpeedTime) {
        _highSpeedTime = game->_lastHighSpeedTime;
        SetNumber(LabelHighSpeedTime.get(), highSpeedText_, _highSpeedTime, 1);
        showBarHighSpeedTime();
    }
    // Has to follow the show request above: if the streak ends in the frame its time changes,
    // hold(false) then has the last word and the banner leaves.
    UpdateHighSpeedBar(*game);
    if (game->_cantOverTakes != _overTakes) {
        _overTakes = game->_cantOverTakes;
        if (LabelOverTakes) {
            overTakesText_ = std::to_string(_overTakes);
            LabelOverTakes->setText(overTakesText_);
        }
        showBarOvertakes();
    }
    if (_gameMode == eGameMode::Race) UpdateRivalGap(*game);
}

void LabelsHud::UpdateHighSpeedBar(const Game& game) {
    // The streak's time grows every frame while it runs: the banner stays in for the whole streak
    // (rather than bobbing out every 2.5 s) and leaves as soon as the car is back under the limit.
    const bool streak =
        game.getGameState() == eGameState::play && game._lastHighSpeedTime > 0 && !game._clearLastHighSpeedTime;
    // Called every frame; ShowBar acts only when the held state changes.
    if (ShowBar* bar = HighSpeedTimeBar.get()) bar->hold(streak);
}

// A gap of 0.4 is level, 0.6 is ahead and -3 is behind.
LabelsHud::RivalSide LabelsHud::SideOf(float gapMetres) {
    // Level exactly when the whole metres shown round to 0.
    if (gapMetres >= 0.5f) return RivalSide::ahead;
    if (gapMetres <= -0.5f) return RivalSide::behind;
    return RivalSide::level;
}

const char* LabelsHud::Caption(RivalSide side) {
    switch (side) {
    case RivalSide::ahead: return "AHEAD OF RIVAL";
    case RivalSide::behind: return "BEHIND RIVAL";
    case RivalSide::level: return "SIDE BY SIDE";
    }
    // Reached only by a value outside the enum; the switch returns for all three named sides.
    return "";
}

void LabelsHud::UpdateRivalGap(const Game& game) {
    // With neither label there is nothing to write, so the search by tag is skipped too.
    if (!LabelRivalGap && !LabelRivalSide) return;
    // The rival is made again at each race start; look for it only while there is none.
    if (!rival_) rival_ = GameObject::FindWithTag("IACarRace");
    const GameObject* rival = rival_.get();
    const GameObject* player = game.getPlayerCar();
    if (!rival || !player) return;
    // The race runs towards positive z: a player at 120 and a rival at 95 give 25, ahead. The
    // number is shown without its sign, so the caption and its colour carry the direction.
    const float gap = player->transform().position().z - rival->transform().position().z;
    SetNumber(LabelRivalGap.get(), rivalText_, std::fabs(gap), 0);
    if (engine::TextMesh* side = LabelRivalSide.get()) {
        const RivalSide where = SideOf(gap);
        side->setText(Caption(where));
        side->color = where == RivalSide::ahead    ? rivalAheadColor
                      : where == RivalSide::behind ? rivalBehindColor
                                                   : rivalLevelColor;
    }
}

void LabelsHud::showBarOppositeDistance() {
    if (OppositeDistanceBar) OppositeDistanceBar->show();
}
void LabelsHud::showBarHighSpeedTime() {
    if (HighSpeedTimeBar) HighSpeedTimeBar->show();
}
void LabelsHud::showBarOvertakes() {
    if (OverTakesBar) OverTakesBar->show();
}

void LabelsHud::showTimeup() {
    if (GameObject* go = instanceTimeUp.get()) {
        go->transform().setLocalPosition(engine::Vector3(0));
        go->transform().setLocalRotation(engine::math::Identity());
    }
}
