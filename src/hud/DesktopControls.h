#pragma once

class HUD;

// Keyboard and game-controller driving for desktop play. It presses the same controls a finger would,
// through the HUD's flags, so every rule of the touch controls holds for it too:
//   steer      Left/Right arrows, A/D, d-pad or left stick
//   accelerate Up arrow, W, controller A or right shoulder (or the stick pushed up)
//   brake      Down arrow, S, Space, controller X or left shoulder (or the stick pulled down)
//   horn       H or controller Y          — on release, like the horn button
//   camera     C or controller Back/View  — on release
//   pause      P or controller Start      — on release (Escape pauses on press, as the back key)
class DesktopControls {
public:
    // A stick pushed beyond this much of its travel counts as a held button.
    static constexpr float cStickThreshold = 0.35f;

    // Adds this frame's keys, buttons and stick to `hud`'s flags (call during `play` only).
    // True when a key or the pad steered, accelerated or braked this frame.
    static bool Read(HUD& hud);
};
