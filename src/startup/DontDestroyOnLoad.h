#pragma once
#include "engine/core/Component.h"

// Marks its scene object to survive scene loads once it starts.
class DontDestroyOnLoad : public engine::Component {
public:
    void Start() override;
};
