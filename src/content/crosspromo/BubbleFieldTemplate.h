#pragma once

namespace engine {
class Engine;
class GameObject;
} // namespace engine

// The cross-promotion's bubble field: templates "Bubble" (3D: a sphere) and "Bubble2D" (a circle),
// each a round picture with a glassy ring, its shine, a pop burst and a spinning sparkle, and the field
// "CrossPromotionController" itself: far from every scene (it is kept across scene loads), with its own
// camera drawing over the game's GUI, the dimming background, the count badge, the real-time physics
// world and the touch input.
void RegisterBubbleField(engine::Engine& engine);

// The field, made once per run (null when one exists already). Call from a menu scene's builder.
engine::GameObject* AddBubbleField();
