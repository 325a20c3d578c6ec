#pragma once
#include "engine/core/Component.h"

// Night-only objects (lamps, glows): on start the object switches itself off in the day race scene
// ("SceneInGame") and stays on in any other scene.
class TurnOnOffLight : public engine::Component {
public:
    void Start() override;
};
