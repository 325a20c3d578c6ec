#pragma once
#include "engine/core/Math.h"
#include "engine/gui/GuiKit.h"

#include <cstdint>

// Look and placement constants shared by the race panels.
namespace hudstyle {

// The layer every race panel lives on and only the GUI camera sees.
inline constexpr int kGuiLayer = 8;
inline constexpr const char* kGuiLayerName = "GUI";
// Half the GUI camera's view height in world units; the panel is designed in these units.
using engine::gui::kOrthoSize;
inline constexpr float kGuiCameraDepth = 10.f;

inline constexpr engine::Color kPlate = engine::Color(0.04f, 0.06f, 0.10f, 0.62f);
inline constexpr engine::Color kPlateEdge = engine::Color(1.f, 1.f, 1.f, 0.10f);
inline constexpr engine::Color kAccent = engine::Color(1.f, 0.70f, 0.13f, 1.f);     // amber
inline constexpr engine::Color kAccentCool = engine::Color(0.25f, 0.80f, 1.f, 1.f); // cyan
inline constexpr engine::Color kText = engine::Color(1.f, 1.f, 1.f, 1.f);
inline constexpr engine::Color kCaption = engine::Color(0.72f, 0.78f, 0.88f, 1.f);
inline constexpr engine::Color kControl = engine::Color(0.06f, 0.08f, 0.13f, 0.50f);
inline constexpr engine::Color kGas = engine::Color(0.20f, 0.82f, 0.36f, 1.f);
inline constexpr engine::Color kBrake = engine::Color(0.93f, 0.24f, 0.22f, 1.f);

// The screen in the GUI camera's units for a screen root stretched by Configuration's x scale.
engine::gui::Layout ScreenLayout();
// The size of a backdrop that dims (and blocks) everything behind a popup or panel. Twice the
// screen's layout: a banner ad makes the GUI camera's view wider than the layout, and the dimming
// must reach its edges whatever the banner's size.
engine::Vector2 DimSize(const engine::gui::Layout& l);

} // namespace hudstyle
