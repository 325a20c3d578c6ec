#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

// A dark copy behind a label that keeps the label's text (the label changes every frame; its
// shadow must not lag a frame behind).
class TextShadow : public engine::Component {
public:
    void LateUpdate() override;

    engine::Ref<engine::TextMesh> source;
};
