/*
 * Gives a flare its culling box, with non-negative dimensions even for negative brightness.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds LensFlare::bounds() const { return Bounds(transform().position(), Vector3(std::abs(worldSize()))); }

} // namespace engine
