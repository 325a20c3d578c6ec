#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class LightType { Directional, Point, Spot };

// How a point or spot light is applied. Per pixel is exact; per vertex costs next to nothing but follows
// the mesh (fine meshes, or soft lamps over big surfaces). Auto lights go per pixel while places last.
enum class LightRenderMode { Auto, ForcePixel, ForceVertex };

// A light. Directional lights shine along the object's forward axis; point lights reach `range`
// metres; spot lights shine along forward in a cone of spotAngle degrees (full angle). Each frame the
// renderer uses the first two directional lights, the eight point/spot lights nearest the camera per
// pixel (those not kept per vertex) and the next sixteen per vertex.
class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType type_) : type(type_) {}
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightRenderMode renderMode = LightRenderMode::Auto;
    // Layers whose drawables it lights (point and spot lights).
    std::uint32_t cullingMask = Layers::AllMask;
    // The body the lamp is mounted on, shining out of it (a car's lamps): the drawables of that object
    // and everything under it get none of its light. Empty: none left out.
    Ref<GameObject> mountedOn;

    void OnEnable() override;
    void OnDisable() override;
    // Enabled lights of active objects.
    static const std::vector<Light*>& All() { return all_; }

private:
    void Unlist();
    bool listed_ = false;
    static inline std::vector<Light*> all_;
};

} // namespace engine
