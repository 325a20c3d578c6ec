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
    Scheduler();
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

    // The process's stored copy of a call name, valid for the whole run; stored on first sight (the only
    // time scheduling a name allocates). Component::DefineMethod stores its names up front.
    static std::string_view Intern(std::string_view name);

private:
    enum class InvokeState { Free, Pending, Firing, Cancelled };
    // One slot of the call list. Finished slots are handed out again, so steady scheduling never
    // allocates: the name points into names_ and the function is moved in and out, never copied.
    struct Invocation {
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::string_view name;
        double due = 0;
        float repeat = 0;
        std::function<void()> fn;
        std::uint64_t id = 0;
        InvokeState state = InvokeState::Free;
    };
    struct Due {
        double due;
        std::uint64_t id;
        std::uint32_t slot;
    };
    void ReleaseFinished();
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        RoutineId id;
        Routine::Handle handle;
    };
    static bool OwnerRuns(const Running& r);
    void Drop(Running& r);

    std::vector<Invocation> invokes_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Due> dueBuffer_;
    std::uint64_t nextInvokeId_ = 1;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    Routine::Handle executing_{};
};

} // namespace engine
