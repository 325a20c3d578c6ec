#pragma once
#include "content/roads/SceneryKit.h"

#include <memory>

namespace engine {
class Material;
class Texture;
} // namespace engine

namespace roads {

// The shared materials and generated textures of the road scenery, made once per process. Each layer
// has a day and a night material; ChangeMaterial picks one per scene.
class RoadMaterials {
public:
    static std::shared_ptr<engine::Material> Day(Layer layer);
    static std::shared_ptr<engine::Material> Night(Layer layer);
    // The chequered finish banner, the label backing and the blob shadow.
    static std::shared_ptr<engine::Material> Chequer();
    static std::shared_ptr<engine::Material> Shadow();
    static std::shared_ptr<engine::Material> LampGlow();

    // Window textures, 8 x 8 modules each (exposed for tests and tools).
    static std::shared_ptr<engine::Texture> OfficeTexture(bool night);
    static std::shared_ptr<engine::Texture> HouseTexture(bool night);
};

} // namespace roads
