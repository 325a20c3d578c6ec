#pragma once
#include <cstdint>
#include <vector>

namespace content {

// The game's icon: a car seen from behind on a road running into a dusk horizon, on a rounded
// square. Drawn from shapes at any size, so every size is sharp: the desktop's icon files are
// written from it (tools/icon) and the window shows it.
// Returns size × size pixels of 8-bit RGBA, not premultiplied, top row first; empty when size < 1.
std::vector<std::uint8_t> DrawGameIcon(int size);

} // namespace content
