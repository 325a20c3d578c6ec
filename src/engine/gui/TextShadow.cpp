#include "engine/gui/TextShadow.h"

#include "engine/render/TextMesh.h"

namespace engine::gui {

void TextShadow::LateUpdate() {
    TextMesh* label = source.get();
    auto* own = GetComponent<TextMesh>();
    if (label && own) own->setText(label->text()); // no-op when unchanged
}

} // namespace engine::gui
