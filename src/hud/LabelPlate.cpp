/*
 * Each late update compares the label's text with the one last fitted, refits the three pieces
 * only when they differ, then writes the label's alpha times `opacity` into the material, or 0 for
 * an empty text.
 */
#include "hud/LabelPlate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

void LabelPlate::LateUpdate() {
    const engine::TextMesh* text = label.get();
    if (!text) return;
    // An empty first text would equal the default fitted_, so the flag makes the first fit happen
    // anyway.
    if (!fittedOnce_ || text->text() != fitted_) Fit(*text);
    if (material) {
        engine::Color c = material->color();
        c.a = text->text().empty() ? 0.f : opacity * text->color.a;
        material->setColor(c);
    }
}

void LabelPlate::Fit(const engine::TextMesh& text) {
    fitted_ = text.text(); // only when the name changes, not every frame
    fittedOnce_ = true;
    // The pieces are sized in local units, so the text's width is divided by the plate's world
    // scale; the floor avoids a division by zero. A width of 3 at scale 2 gives 1.5, a middle of
    // 1.8 with padding 0.15, and caps at -0.9 and 0.9.
    const float scale = std::max(1e-6f, transform().lossyScale().x);
    const float textWidth = text.text().empty() ? 0.f : text.bounds().size().x / scale;
    // The straight part covers the text and its padding; the round caps go beyond it.
    middleWidth_ = textWidth + 2 * padding;
    if (engine::GameObject* m = middle.get()) {
        engine::Vector3 s = m->transform().localScale();
        s.x = std::max(1e-4f, middleWidth_);
        m->transform().setLocalScale(s);
    }
    for (engine::GameObject* cap : {left.get(), right.get()})
        if (cap) {
            engine::Vector3 p = cap->transform().localPosition();
            p.x = (cap == left.get() ? -0.5f : 0.5f) * middleWidth_;
            cap->transform().setLocalPosition(p);
        }
}
