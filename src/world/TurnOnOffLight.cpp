/*
 * Checks the active scene's name once, at start, and sets the object's active state from it.
 */
#include "world/TurnOnOffLight.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/FogTable.h"

void TurnOnOffLight::Start() {
    const bool day = engine::Engine::Current().scenes().activeSceneName() == FogTable::cDaySceneName;
    gameObject().SetActive(!day);
}
