#pragma once
#include "engine/core/Math.h"
#include "race/Enums.h"

// Fog, ambient and sky colours per road kind. By day all three follow the road kind; at night only the
// ambient light does and the fog stays as the scene set it. On a transition kind the colour is a blend from the
// theme being left towards the next one by 1.5 x frame time, restarted from the left theme's fixed colour
// every frame, so it stays close to the colour being left.
class FogTable {
public:
    // The day scene's name; any other race scene is night.
    static constexpr const char* cDaySceneName = "SceneInGame";

    // Day colours of a kind for a frame of `deltaTime`; false (outputs untouched) outside 0 .. 27.
    static bool Day(eRoadType kind, float deltaTime, engine::Color& fog, engine::Color& ambient);
    // The day sky's colour at the horizon over a kind, blended on transitions as the fog is; false
    // (output untouched) outside 0 .. 27. It is the fog's colour except where that would not read as a
    // sky (the fields' green).
    static bool DaySky(eRoadType kind, float deltaTime, engine::Color& sky);
    // The day sky Apply set last (the sky dome's horizon by day).
    static const engine::Color& LastDaySky();
    // Night ambient of a kind; false (output untouched) outside 0 .. 27.
    static bool Night(eRoadType kind, float deltaTime, engine::Color& ambient);
    // blend(a, b): lerp from a towards b by 1.5 x deltaTime, limited to 0 .. 1, alpha 1.
    static engine::Color Blend(const engine::Color& a, const engine::Color& b, float deltaTime);

    // What Game::FogDetection does each frame: day sets RenderSettings::fogColor and ambientLight, and
    // the day sky, night only ambientLight. A kind outside 0 .. 27 changes nothing.
    static void Apply(eRoadType kind, bool day, float deltaTime);
    // Apply for the active scene (day when it is named "SceneInGame") and the scaled frame time.
    static void ApplyForActiveScene(eRoadType kind);
};
