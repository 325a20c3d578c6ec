#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Scenes registered by name with a builder. LoadScene takes effect at the end of the frame: every object
// not kept across loads is destroyed, then the builder creates the new scene inside a build scope.
class SceneManager {
public:
    using Builder = std::function<void()>;

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    // False (and a log line) when no scene of that name is registered; the current scene stays.
    bool LoadScene(std::string_view name);
    const std::string& activeSceneName() const { return active_; }
    const std::string& pendingSceneName() const { return pending_; }
    // Number of scene loads carried out.
    int loadCount() const { return loads_; }

    // Called after each load with the new scene's name.
    int AddLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveLoadedListener(int id);

    // Engine: applies a pending load. Returns true when a scene was loaded.
    bool ApplyPending(World& world);

private:
    std::map<std::string, Builder, std::less<>> builders_;
    std::string active_;
    std::string pending_;
    int loads_ = 0;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
};

} // namespace engine
