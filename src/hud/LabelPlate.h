#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class TextMesh;
} // namespace engine

// A soft dark pill behind a label shown over the scenery (the place name over a bright sky): fitted to
// the label's text each time the text changes, and as opaque as the label is, so it fades with it.
// The pill is made of a middle one unit wide, stretched to the text, and two round caps moved to its
// ends, all drawn with `material`.
class LabelPlate : public engine::Component {
public:
    void LateUpdate() override;

    // Scene values.
    engine::Ref<engine::TextMesh> label;
    engine::Ref<engine::GameObject> left, middle, right;
    std::shared_ptr<engine::Material> material;
    float padding = 0.15f; // world units of straight plate beside the text, before the round caps
    float opacity = 0.55f; // the plate's alpha behind a fully shown label

    // The width the middle was last stretched to.
    float middleWidth() const { return middleWidth_; }

private:
    void Fit(const engine::TextMesh& text);

    std::string fitted_;
    bool fittedOnce_ = false;
    float middleWidth_ = 0;
};
