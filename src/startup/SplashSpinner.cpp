/*
 * Turns by rate times unscaled frame time; -240 gives 1.5 seconds per turn.
 */
#include "startup/SplashSpinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SplashSpinner::Update() {
    transform().Rotate(engine::Vector3(0, 0, degreesPerSecond * engine::Time::unscaledDeltaTime()));
}
