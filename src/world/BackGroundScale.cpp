/*
 * Widens the background once on start by the settings' x factor.
 */
#include "world/BackGroundScale.h"

#include "engine/core/GameObject.h"
#include "race/Configuration.h"

void BackGroundScale::Start() {
    transform().setLocalScale(engine::Vector3(Configuration::Instance()->getScaleXFactor(), 1, 1));
}
