/*
 * Turns the object by speed times frame time, so the spin does not depend on the frame rate.
 */
#include "world/RotateCube.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RotateCube::Update() { transform().Rotate(engine::Vector3(0, cSpeed * engine::Time::deltaTime(), 0)); }
