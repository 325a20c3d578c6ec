/*
 * Copies the source label's text in LateUpdate; without a source or a text mesh of its own it does
 * nothing.
 */
#include "hud/TextShadow.h"

#include "engine/render/TextMesh.h"

void TextShadow::LateUpdate() {
    engine::TextMesh* label = source.get();
    auto* own = GetComponent<engine::TextMesh>();
    if (label && own) own->setText(label->text()); // no-op when unchanged
}
