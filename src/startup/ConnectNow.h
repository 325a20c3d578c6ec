#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Catches up on the ad start-up when the app was started offline: when it starts and the ads facade
// reports a pending connection that was not retried yet, it runs the consent and ad start-up once and
// waits for consent before the ad services start. Puts the time scale back to 1 in any case.
class ConnectNow : public engine::Component {
public:
    // Shown while the late start-up waits for consent (a scene value; may be absent).
    engine::Ref<engine::GameObject> block;

    void Start() override;
    // Timed routine: checks once a second until the consent allows ads, then starts the ad services.
    engine::Routine CheckForConsentResult();
};
