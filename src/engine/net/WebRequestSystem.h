#pragma once
#include "engine/core/Subsystem.h"
#include "engine/net/WebRequests.h"

namespace engine {

// The engine's web requests: completions are delivered at the start of each frame, before any update,
// so game code always sees them at a frame boundary.
class WebRequestSystem : public Subsystem {
public:
    WebRequestSystem() { current_ = this; }
    ~WebRequestSystem() override {
        if (current_ == this) current_ = nullptr;
    }
    // The engine's instance, nullptr when none was added.
    static WebRequestSystem* Current() { return current_; }
    WebRequests& requests() { return requests_; }
    void BeginFrame() override { requests_.Pump(); }

private:
    static inline WebRequestSystem* current_ = nullptr;
    WebRequests requests_;
};

} // namespace engine
