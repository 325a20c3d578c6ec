#pragma once
#include "engine/core/Math.h"

namespace engine {
class MeshBuilder;
}

// The race panels' icons, drawn from the GUI kit's flat shapes rather than from pictures so they stay
// crisp at any size; each fits a box of `size` around `center`, in the x/y plane at depth z.
namespace hudicons {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;

void AddPauseIcon(MeshBuilder& b, Vector2 center, float size, const Color& color, float z = 0);
// The view switch: a film camera on two reels, with a round arrow that says the views take turns.
void AddViewSwitchIcon(MeshBuilder& b, Vector2 center, float size, const Color& color, const Color& arrow, float z = 0);
void AddHornIcon(MeshBuilder& b, Vector2 center, float size, const Color& color, float z = 0);
// A pedal: a rounded plate with grip grooves.
void AddPedal(MeshBuilder& b, Vector2 center, Vector2 size, const Color& plate, const Color& groove, float z = 0);

} // namespace hudicons
