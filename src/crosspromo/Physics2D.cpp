/*
 * Answers ray and point queries by walking the list of 2D colliders and asking each for its own
 * shape test, so the cost grows with the number of colliders.
 */
#include "crosspromo/Physics2D.h"

#include "crosspromo/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"

#include <algorithm>

namespace KeloLib::KeloAds::CrossPromotion {

void Physics2D::RaycastAll(engine::Vector2 origin, engine::Vector2 direction, float distance, std::uint32_t layerMask,
                           std::vector<RaycastHit2D>& hits) {
    hits.clear();
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is turned away along with a zero one.
    if (!(len > 1e-9f)) return;
    // Unit length makes `distance` a true length: direction (3, 4) becomes (0.6, 0.8), and a hit
    // at distance 5 lies at origin + (3, 4).
    const engine::Vector2 d = direction / len;
    for (Collider2D* c : Collider2D::All()) {
        if (!(layerMask & engine::Layers::Mask(c->gameObject().layer()))) continue;
        RaycastHit2D hit;
        if (!c->Raycast(origin, d, distance, hit.distance, hit.normal)) continue;
        hit.collider = c;
        hit.point = origin + d * hit.distance;
        hits.push_back(hit);
    }
    // Stable, so hits at equal distance stay in the collider list's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

Collider2D* Physics2D::OverlapPoint(engine::Vector2 point, std::vector<Collider2D*>* out) {
    Collider2D* first = nullptr;
    if (out) out->clear();
    for (Collider2D* c : Collider2D::All()) {
        if (!c->OverlapPoint(point)) continue;
        if (!first) first = c;
        // Without a list to fill, the first match settles the answer.
        if (!out) break;
        out->push_back(c);
    }
    return first;
}

} // namespace KeloLib::KeloAds::CrossPromotion
