#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// The names of the scenes a run loaded, in order, for the run report. Start tracking before the first
// scene loads.
void TrackLoadedScenes(engine::Engine& engine);
const std::vector<std::string>& LoadedScenes();
