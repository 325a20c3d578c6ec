#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class HUD;

// Something that presses the HUD's controls the way a player would, every frame of play: the
// development tools' autopilot. The HUD knows only this face of it, so the tools stay above the game.
class HudDriver : public engine::Component {
public:
    // Set by the tool that drives (the --autopilot switch): adds its driver to the in-game panel as
    // the panel wakes. Null when the player drives.
    static inline void (*attach)(engine::GameObject& panel) = nullptr;

    // This frame's controls, added to `hud`'s flags. Called by HUD during `play`.
    virtual void Drive(HUD& hud) = 0;
};
