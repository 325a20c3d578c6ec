#pragma once
#include "engine/core/Math.h"

namespace engine {
class MeshBuilder;
}

// The pictures of the three control schemes and the tick that marks the chosen one, drawn alike on
// the controls screen and in the options panel. Each picture is a phone on its side, about 2.5 x 1.4
// units round the origin.
namespace schemepictures {

// `scheme` 0: tilt, 1: buttons and pedals, 2: touch halves.
void AddPicture(engine::MeshBuilder& b, int scheme);
// An amber disc of radius `r` at `c` with a dark tick in it.
void AddTickedDisc(engine::MeshBuilder& b, engine::Vector2 c, float r, float z);
// A w x h box turned by `deg` about `c`.
void AddTurnedRect(engine::MeshBuilder& b, engine::Vector2 c, engine::Vector2 size, float deg,
                   const engine::Color& color, float z);

} // namespace schemepictures
