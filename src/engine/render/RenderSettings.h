#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog, read by the renderer every frame (set them at any time).
// Fog applies to perspective cameras only: GUI cameras are orthographic and stay clear.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1);

    // Fog amount at a distance, 0 (clear) to 1 (only fog).
    static float FogAt(float distance);
    // Distance beyond which fog hides everything (infinite without fog).
    static float FullFogDistance();
    // Back to the defaults above (between scenes and tests).
    static void Reset();
};

} // namespace engine
