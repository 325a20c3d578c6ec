/*
 * Turns the player's car crossing the gate into game events. Entering gives feedback only: the
 * label effect, a distance of "0" and a sound. Leaving does the counting: the count goes up first,
 * because the log line and Game::addTime both read it, then the clock is set and the gate moves
 * ahead. passed_ blocks further counting until OnEnable clears it and returns the gate to the
 * local position Awake stored.
 */
#include "race/Checkpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "hud/LabelEffect.h"
#include "hud/LabelsHud.h"
#include "race/Configuration.h"
#include "race/ContactObject.h"
#include "race/Game.h"
#include "race/PlaceDetector.h"
#include "startup/Debug.h"

void Checkpoint::Awake() { home_ = transform().localPosition(); }

void Checkpoint::OnEnable() {
    passed_ = false;
    if (transform().localPosition() != home_) transform().setLocalPosition(home_);
}

void Checkpoint::Start() {
    if (engine::GameObject* banner = _cuadros.get()) banner->SetActive(true);
    pd = gameObject().GetComponentInParent<PlaceDetector>();
    lh = engine::FindObjectOfType<LabelsHud>();
    bool race = Configuration::Instance()->getGameMode() == eGameMode::Race;
    if (engine::GameObject* banner = _cuadros.get()) banner->SetActive(race);
    if (engine::TextMesh* label = _texto.get()) label->setText(race ? "FINISH" : "CHECKPOINT");
}

LabelsHud* Checkpoint::Labels() {
    // The in-game panel is made afresh on every `begin`; look again once the one found has gone.
    if (!lh) lh = engine::FindObjectOfType<LabelsHud>();
    return lh.get();
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    // The car's own trigger volumes (overtake sensor) would count it twice.
    if (other.isTrigger() || !ContactObject(other).CompareTag("PlayerCar")) return;
    if (LabelsHud* labels = Labels()) {
        if (LabelEffect* effect = labels->timeResponse.get()) effect->SetBool("efecto", true);
        if (engine::TextMesh* distance = labels->LabelDistance.get()) distance->setText("0");
    }
    if (Game* game = Game::Find()) game->playCheckPoint();
}

void Checkpoint::OnTriggerExit(engine::Collider& other) {
    if (LabelsHud* labels = Labels())
        if (LabelEffect* effect = labels->timeResponse.get()) effect->SetBool("efecto", false);
    if (other.isTrigger() || passed_ || !ContactObject(other).CompareTag("PlayerCar")) return;
    Game* game = Game::Find();
    if (!game) return;
    // Set only once a Game is found, so without one a later exit can still count.
    passed_ = true;
    game->addcheckPoint();
    // Economy runs read how much of the clock each gate left.
    engine::Log::Info("Checkpoint " + std::to_string(game->getCheckPointCount()) + " passed with " +
                      std::to_string(static_cast<int>(game->getTimer())) + " s left");
    // In debug mode the clock counts up (see Game::Update), so it is logged here and not reset.
    if (game->GetModoDebug())
        Debug::Log(game->getTimer());
    else
        game->addTime();
    // World position: x stays, y goes to 0, and a gate at z 500 ends at z 2500.
    engine::Vector3 p = transform().position();
    transform().setPosition(engine::Vector3(p.x, 0.f, p.z + 2000.f));
}
