#pragma once
#include <filesystem>

namespace engine {
class GameObject;
}

// The developer overlay (DebugGui) on its own layer far from every scene, seen and touched through its
// own camera: the log text, a frame-rate read-out, the "btnMenu" pill and the menu with "btnShow",
// "btnClear", "btnSize+", "btnSize-" and "btnCoins". It survives scene loads; a second call while an
// overlay is up does nothing. Returns the overlay's root (the existing one on a second call).
engine::GameObject* CreateDebugOverlay();

// Whether the game's data switch the overlay on: "debug_overlay" of data/debug.json. A missing or
// unreadable file, bad JSON or a value that is not true/false reads as off, with one log line saying why.
bool DebugOverlayEnabledInData();
bool DebugOverlayEnabledInData(const std::filesystem::path& file);
std::filesystem::path DebugOverlayDataPath();
