#pragma once
#include "engine/core/Component.h"

// A menu background stretched to the screen's aspect ratio: local scale (x factor, 1, 1) on start.
class BackGroundScale : public engine::Component {
public:
    void Start() override;
};
