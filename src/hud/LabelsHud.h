#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "race/Enums.h"

#include <string>

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine
class Game;
class LabelEffect;
class LevelBarHealth;
class ShowBar;

// The race read-outs of the in-game panel, refreshed every frame from the race controller: score,
// speed, timer, distance (remaining distance against the rival), health bar, and the three counters
// whose banners slide in when they change. The high-speed banner stays in while the car keeps above
// the limit and leaves when it slows below it. Against the rival a read-out gives the gap to it.
class LabelsHud : public engine::Component {
public:
    void showBarOppositeDistance();
    void showBarHighSpeedTime();
    void showBarOvertakes();
    // Puts instanceTimeUp back to local position 0, unrotated.
    void showTimeup();

    void Start() override;
    void Update() override;

    // Scene values (set by the panel template).
    engine::Ref<engine::TextMesh> LabelSpeed, LabelScore, LabelOverTakes, LabelDistance, LabelOppositeDistance,
        LabelHighSpeedTime, LabelTimer;
    engine::Ref<LevelBarHealth> levelHealth;
    engine::Ref<ShowBar> HighSpeedTimeBar, OppositeDistanceBar, OverTakesBar;
    engine::Ref<engine::GameObject> instanceTimeUp;
    // The timer plate's effect, driven by the checkpoint gates through SetBool("efecto", ...).
    engine::Ref<LabelEffect> timeResponse;
    // Race mode only (absent otherwise): the gap to the rival in whole metres, and whether the player
    // is ahead of it, behind it or level with it.
    engine::Ref<engine::TextMesh> LabelRivalGap, LabelRivalSide;
    engine::Color rivalAheadColor = engine::Color::White(), rivalBehindColor = engine::Color::White(),
                  rivalLevelColor = engine::Color::White(); // of LabelRivalSide

    // Where the player is against the rival, by the gap in metres (player ahead when positive).
    enum class RivalSide { ahead, behind, level };
    static RivalSide SideOf(float gapMetres);
    static const char* Caption(RivalSide side);

    engine::Ref<Game> _game;
    eGameMode _gameMode = eGameMode::OneWay;
    float _highSpeedTime = 0;
    float _oppositeDistance = 0;
    int _overTakes = 0;

private:
    // Formats into a reused buffer and touches the label only when the text changed.
    void SetNumber(engine::TextMesh* label, std::string& buffer, double value, int decimals);
    void UpdateHighSpeedBar(const Game& game);
    void UpdateRivalGap(const Game& game);

    engine::Ref<engine::GameObject> rival_;
    std::string rivalText_;
    std::string speedText_, scoreText_, timerText_, distanceText_, oppositeText_, highSpeedText_, overTakesText_;
};
