#pragma once

namespace engine {
class Engine;
class GameObject;
} // namespace engine

// The launch screen's cross-promotion pieces:
// - template "GUI_SplashCrossPromotion": the panel on the GUI layer, centred on the screen in front of
//   what the GUI camera shows (z -3). It carries the sister games of the launch scene (promoart),
//   two slots, an "i" button opening the info panel (tapped again it closes), and a hidden Continue
//   button "btn_continue" whose SpriteButtonClicked's _callback the launch screen sets and shows.
// - template "FadeEffect": a black full-screen sprite of its own camera, kept across scene loads.
void RegisterCrossPromotionSplash(engine::Engine& engine);

// The scene "SceneCrossPromotionPreview": the panel over a menu backdrop, for looking at it alone.
void BuildCrossPromotionPreview();

// The panel's root (its GUI_SplashCrossPromotion on it), built at once.
engine::GameObject* BuildSplashCrossPromotion();
