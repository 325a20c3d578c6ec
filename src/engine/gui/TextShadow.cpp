/*
 * Each LateUpdate copies the source label's text and capitals setting onto the TextMesh of this
 * component's own object.
 */
#include "engine/gui/TextShadow.h"

#include "engine/render/TextMesh.h"

namespace engine::gui {

void TextShadow::LateUpdate() {
    TextMesh* label = source.get();
    auto* own = GetComponent<TextMesh>();
    if (!label || !own) return;
    own->setText(label->text()); // no-op when unchanged
    own->setCapitals(label->capitals());
}

} // namespace engine::gui
