/*
 * Switches a button's marker object, doing nothing when none is assigned.
 */
#include "menus/BtnController.h"

#include "engine/core/GameObject.h"

void BtnController::changeSprite(bool enabled) {
    if (_btnOn) _btnOn->SetActive(enabled);
}
