/*
 * Keeps scene builders by name and swaps scenes in two steps: LoadScene just records a name, and
 * ApplyPending later destroys the old scene, runs the builder and notifies listeners. The split
 * lets running scene code request a load without being torn down in the middle of its call.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> out;
    for (auto& [name, b] : builders_) out.push_back(name);
    return out;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!Has(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
        return false;
    }
    // A later request before the load is applied replaces this one.
    pending_ = std::string(name);
    return true;
}

int SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

bool SceneManager::ApplyPending(World& world) {
    if (pending_.empty()) return false;
    // Taken out first, so a LoadScene call from the builder or a listener stays pending for the
    // next ApplyPending.
    std::string name = std::move(pending_);
    pending_.clear();
    world.DestroyScene();
    Screen::FillSurface(); // the new scene is laid out for the window as it is now
    active_ = name;
    ++loads_;
    Log::Info("scene '" + name + "' loaded");
    {
        world.BeginBuild();
        auto it = builders_.find(name);
        if (it != builders_.end() && it->second) it->second();
        world.EndBuild();
    }
    // Iterates over a copy, since a listener may add or remove listeners; one removed during this
    // loop is still called.
    auto listeners = listeners_;
    for (auto& [id, l] : listeners) l(name);
    return true;
}

} // namespace engine
