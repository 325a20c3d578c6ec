/*
 * Keeps one process-wide list of scene names, which starting to track empties and a listener on
 * the engine then fills.
 */
#include "app/SceneHistory.h"

#include "engine/core/Engine.h"

namespace {
std::vector<std::string>& History() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

void TrackLoadedScenes(engine::Engine& engine) {
    History().clear();
    engine.scenes().AddLoadedListener([](const std::string& name) { History().push_back(name); });
}

const std::vector<std::string>& LoadedScenes() { return History(); }
