#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class TextMesh;
class Transform;
} // namespace engine

// A rating bar of three images stretched along x: the car's level, the next upgrade and the top level.
class LevelBar : public engine::Component {
public:
    void Start() override;
    void setLevel(float carLevel, float maxCarLevel, float nextLevel);

    std::string _nombre;
    float _minLevel = 0, _maxLevel = 1;
    engine::Transform* _imgLevel = nullptr;
    engine::Transform* _imgNextLevel = nullptr;
    engine::Transform* _imgMaxLevel = nullptr;
    engine::TextMesh* _labelNombre = nullptr;
};
