#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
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
    // The stored copy of a call name (added the first time a name is scheduled).
    std::string_view Intern(std::string_view name);
    void ReleaseFinished();
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        RoutineId id;
        Routine::Handle handle;
    };
    static bool OwnerRuns(const Running& r);
    void Drop(Running& r);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Node-based: the views held by the slots stay valid as the set grows.
    std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
    std::vector<Invocation> invokes_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Due> dueBuffer_;
    std::uint64_t nextInvokeId_ = 1;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    Routine::Handle executing_{};
};

} // namespace engine
