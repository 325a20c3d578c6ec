#pragma once
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

#include <limits>
#include <vector>

namespace engine {

enum class DrawableKind { Mesh, Flare, Sprite, Text, Particles };

// Base of every component the renderer draws (meshes, sprites, text, particles, flares). While active
// and enabled it is listed in All(), which is what the renderer walks each frame; its state is kept
// the same with or without a GL context. Subclasses that override OnEnable/OnDisable call these.
class Drawable : public Component {
public:
    explicit Drawable(DrawableKind kind) : kind_(kind) {}
    ~Drawable() override;

    DrawableKind kind() const { return kind_; }
    // World-space box around what is drawn, for culling.
    virtual Bounds bounds() const = 0;

    // Among blended things of the same render queue, higher orders draw later (on top).
    int sortingOrder = 0;
    // Not drawn by perspective cameras once its nearest point lies deeper than this: small detail that
    // would cover a pixel or two far away, where a software rasteriser still pays for every triangle.
    float maxDrawDistance = std::numeric_limits<float>::infinity();
    // Not drawn by perspective cameras while its nearest point lies no deeper than this (0: always): the
    // plain stand-in of a detailed twin whose maxDrawDistance is the same, over the same bounds, so that
    // exactly one of the two is drawn.
    float minDrawDistance = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Active and enabled drawables, in no particular order.
    static const std::vector<Drawable*>& All() { return all_; }

private:
    void Unlist();

    DrawableKind kind_;
    int listIndex_ = -1;
    static inline std::vector<Drawable*> all_;
};

} // namespace engine
