#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

// Day and night looks of one renderer: on start the object's mesh renderer takes `dia` in the day race
// scene ("SceneInGame") and `noche` in any other scene.
class ChangeMaterial : public engine::Component {
public:
    void Start() override;

    std::shared_ptr<engine::Material> dia; // scene values
    std::shared_ptr<engine::Material> noche;
};
