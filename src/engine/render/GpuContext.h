#pragma once

namespace engine {

// Tracks the life of the GL context so GPU objects (meshes, textures) that outlive it never call GL
// on a dead context, and are uploaded again into a new one. Each new context gets a new generation.
class GpuContext {
public:
    static unsigned generation() { return generation_; }
    static bool alive() { return alive_; }
    // True when a handle made in `generation` still belongs to the live context.
    static bool Owns(unsigned generation) { return alive_ && generation != 0 && generation == generation_; }

    // Called by Window around the context's life.
    static void OnCreated() {
        ++generation_;
        alive_ = true;
    }
    static void OnDestroyed() { alive_ = false; }

private:
    static inline unsigned generation_ = 0;
    static inline bool alive_ = false;
};

} // namespace engine
