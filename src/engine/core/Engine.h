#pragma once
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct EngineOptions {
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    std::uint64_t seed = 1;
};

// The runtime: clocks, the world of objects, scenes, templates and the subsystems, and the frame loop.
// One engine exists at a time; it binds itself as Engine::Current() for the static facades
// (Time, GameObject::Find, Random::Global, ...). Frame order (docs/engine.md):
//   clocks -> BeginFrame hooks -> fixed steps (Start, FixedUpdate, FixedStep hooks) -> Start -> Update
//   -> delayed calls -> routines -> LateUpdate -> Render hooks -> end-of-frame routines
//   -> destroys -> scene load -> EndFrame hooks
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; aborts with a message when there is none (a programming error).
    static Engine& Current();
    static Engine* CurrentOrNull() { return current_; }

    const EngineOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    World& world() { return *world_; }
    SceneManager& scenes() { return scenes_; }
    Templates& templates() { return templates_; }
    Random& random() { return random_; }
    Time::State& time() { return time_; }

    // Subsystems, owned by the engine and destroyed after the world (so components can unregister).
    template <class T> T& Add(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    template <class T> T* Get() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame of `realDeltaSeconds` of real time (capped at the maximum delta).
    void Frame(float realDeltaSeconds);
    void RunFrames(int frames, float dt) {
        for (int i = 0; i < frames && !quitRequested_; ++i) Frame(dt);
    }

    // Applies a scene load at once (start-up, tests); normally loads wait for the end of the frame.
    void LoadSceneNow(std::string_view name);

    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void FixedSteps();

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    Time::State time_;
    Random random_;
    SceneManager scenes_;
    Templates templates_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<World> world_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

template <class T> T* FindObjectOfType(bool includeInactive) {
    return Engine::Current().world().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    return Engine::Current().world().FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
