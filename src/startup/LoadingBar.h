#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

// The loading screen's progress bar: the fill grows from its left edge to the bar material's float
// "_Width" (0 empty, 1 full), which the loading screen sets.
class LoadingBar : public engine::Component {
public:
    std::shared_ptr<engine::Material> bar;
    // Drawn with `bar`; its mesh runs from local x = 0 to the full length.
    engine::Transform* fill = nullptr;

    void LateUpdate() override;
};
