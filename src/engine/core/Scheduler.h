#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Delayed calls by name and timed routines of components. Calls run on the scaled clock; both stop with
// their component. Work added while a pass runs waits for the next pass.
class Scheduler {
public:
    ~Scheduler();

    void Invoke(Component& owner, std::string_view name, double due, float repeat, std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name); // empty name: all of the owner's
    bool IsInvoking(const Component& owner, std::string_view name) const;
    size_t PendingInvokes() const;
    // Runs the calls that are due at `now`, in order of due time.
    void RunInvokes(double now);

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    size_t RunningRoutines() const;
    void RunRoutines(Routine::Pass pass);

    // Drops everything of components that are gone (called at the end of the frame).
    void Purge();

private:
    enum class InvokeState { Pending, Firing, Cancelled };
    struct Invocation {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double due;
        float repeat;
        // Shared so a pass can hold on to it while the call adds or removes other calls.
        std::shared_ptr<std::function<void()>> fn;
        std::uint64_t id;
        InvokeState state = InvokeState::Pending;
    };
    struct Due {
        double due;
        std::uint64_t id;
    };
    Invocation* FindInvocation(std::uint64_t id);
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        RoutineId id;
        Routine::Handle handle;
    };
    static bool OwnerRuns(const Running& r);
    void Drop(Running& r);

    std::vector<Invocation> invokes_;
    std::vector<Due> dueBuffer_;
    std::uint64_t nextInvokeId_ = 1;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    Routine::Handle executing_{};
};

} // namespace engine
