#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace engine::gui {

// A dark copy behind a label that keeps the label's text (the label changes every frame; its
// shadow must not lag a frame behind).
class TextShadow : public Component {
public:
    void LateUpdate() override;

    Ref<TextMesh> source;
};

} // namespace engine::gui
