// Heap allocations of a running race: the real "SceneInGame" / "SceneInGameNight", headless, one-way,
// two-way and against the rival, with the game's own traffic spawner and the autopilot at the wheel. After the countdown
// and 20 s of driving (pools filled, sounds started, the first segments placed), each iteration is one
// 60 Hz frame; counters give operator new calls per frame, how many frames allocated at all, and the
// traffic on the road; blocks the physics library's own allocator (which bypasses operator new) takes
// from the heap are counted apart. The steady race allocates nothing per frame: road segments come from
// the race's RoadPool, delayed calls reuse their slots, the backfire flames are replayed, the physics
// library's blocks come back from PhysicsAllocator's free lists (docs/perf.md section 3).
//
// Where do they come from? In a build without NDEBUG, TARNWAY_ALLOC_TRACE=1 records the call stack
// of every counted allocation and prints the most frequent ones with file:line at exit, e.g.
//   TARNWAY_ALLOC_TRACE=1 build-alloc/bench/race_alloc_bench --benchmark_filter='mode:1/night:0'
#include "BenchRace.h"
#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataPaths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/PhysicsWorld.h"
#include "devtools/Autopilot.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "world/RoadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <unistd.h>

#ifndef NDEBUG
#include <dlfcn.h>
#include <execinfo.h>

#include <map>
#include <string>
#include <vector>
#endif

namespace {
std::atomic<long long> gAllocations{0};
std::atomic<bool> gCounting{false};

#ifndef NDEBUG
// Call stacks of counted allocations, kept in fixed storage (the hook must not allocate).
constexpr int kDepth = 64;
constexpr int kStacks = 512;
struct Stack {
    void* frames[kDepth];
    int depth;
    long long count;
};
Stack gStacks[kStacks];
int gStackCount = 0;
bool gTrace = false;
thread_local bool tInHook = false;

void Record() {
    if (!gTrace || tInHook) return;
    tInHook = true;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    bool found = false;
    for (int i = 0; i < gStackCount && !found; ++i) {
        Stack& s = gStacks[i];
        if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * static_cast<size_t>(depth)) == 0) {
            ++s.count;
            found = true;
        }
    }
    if (!found && gStackCount < kStacks) {
        Stack& s = gStacks[gStackCount++];
        std::memcpy(s.frames, frames, sizeof frames);
        s.depth = depth;
        s.count = 1;
    }
    tInHook = false;
}

// Source lines of return addresses: one addr2line run per object file, each address expanded into
// its inlined frames, innermost first, as "file:line function".
std::map<void*, std::vector<std::string>> Symbolize(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byObject;
    for (void* a : addresses) {
        Dl_info info{};
        if (!dladdr(a, &info) || !info.dli_fname) continue;
        // A return address points after the call; one byte back is inside it.
        const auto offset = reinterpret_cast<std::uintptr_t>(a) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
        byObject[info.dli_fname].emplace_back(a, offset);
    }
    std::map<void*, std::vector<std::string>> out;
    for (auto& [object, list] : byObject) {
        const std::string listFile = "/tmp/tarnway-alloc-addresses-" + std::to_string(::getpid());
        if (FILE* f = std::fopen(listFile.c_str(), "w")) {
            for (auto& [a, offset] : list) std::fprintf(f, "0x%zx\n", static_cast<size_t>(offset));
            std::fclose(f);
        }
        const std::string command = "addr2line -a -C -f -i -e '" + object + "' < " + listFile + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        char line[2048];
        size_t index = 0;
        std::string function;
        bool first = true;
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            if (text.rfind("0x", 0) == 0) { // the next address
                if (!first) ++index;
                first = false;
                function.clear();
                continue;
            }
            if (index >= list.size()) break;
            if (function.empty()) {
                function = text;
                continue;
            }
            out[list[index].first].push_back(text + "  " + function.substr(0, 90));
            function.clear();
        }
        pclose(pipe);
        std::remove(listFile.c_str());
    }
    return out;
}

// A frame of ours: engine or game source, relative to the tree.
std::string Ours(const std::string& frame) {
    const size_t at = frame.find("/src/");
    if (at == std::string::npos) return "";
    std::string rel = frame.substr(at + 1);
    if (const size_t d = rel.find(" (discriminator"); d != std::string::npos) rel.erase(d, rel.find(')', d) - d + 1);
    return rel;
}

void PrintStacks() {
    if (!gTrace) return;
    gTrace = false;
    std::vector<void*> addresses;
    for (int i = 0; i < gStackCount; ++i)
        for (int f = 2; f < gStacks[i].depth; ++f) addresses.push_back(gStacks[i].frames[f]);
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const auto lines = Symbolize(addresses);

    // Each stack is told by where it allocates (the innermost line of ours) and by its cause (the
    // outermost line of game code, or of the engine when no game code is on the stack).
    struct Tally {
        long long count = 0;
        std::map<std::string, long long> sites;
    };
    std::map<std::string, Tally> causes;
    for (int i = 0; i < gStackCount; ++i) {
        const Stack& s = gStacks[i];
        std::vector<std::string> ours;
        for (int f = 2; f < s.depth; ++f) {
            auto it = lines.find(s.frames[f]);
            if (it == lines.end()) continue;
            for (const std::string& frame : it->second)
                if (std::string o = Ours(frame); !o.empty() && o.find("bench/") == std::string::npos) ours.push_back(o);
        }
        if (ours.empty()) ours.push_back("(outside our code)");
        std::string cause;
        for (const std::string& o : ours)
            if (o.rfind("src/engine/", 0) != 0) cause = o; // outermost game frame wins
        if (cause.empty()) {
            for (const std::string& o : ours)
                if (o.find("Engine::Frame") == std::string::npos) cause = o;
            if (cause.empty()) cause = ours.back();
        }
        Tally& t = causes[cause];
        t.count += s.count;
        t.sites[ours.front()] += s.count;
    }
    std::vector<std::pair<std::string, Tally>> sorted(causes.begin(), causes.end());
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second.count > b.second.count; });
    std::printf("\nallocations while counting, by cause (outermost game frame) and site (innermost frame of ours):\n");
    for (auto& [cause, tally] : sorted) {
        std::printf("%8lld  %s\n", tally.count, cause.c_str());
        std::vector<std::pair<std::string, long long>> sites(tally.sites.begin(), tally.sites.end());
        std::sort(sites.begin(), sites.end(), [](auto& a, auto& b) { return a.second > b.second; });
        for (size_t k = 0; k < sites.size() && k < 6; ++k)
            std::printf("          %6lld  at %s\n", sites[k].second, sites[k].first.c_str());
    }
}
#endif

void Count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    ++gAllocations;
#ifndef NDEBUG
    Record();
#endif
}
} // namespace

// Every replaceable form, so nothing slips past the count (std::stable_sort's buffer is a nothrow new).
[[gnu::noinline]] void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
namespace {
void* Aligned(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a);
}
} // namespace
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = Aligned(size, align)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = Aligned(size, align)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using benchrace::AutopilotRace;

// Arguments: mode (0 one-way, 1 two-way, 2 against the rival), night (0/1).
void BM_RaceFrameAllocations(benchmark::State& state) {
    constexpr eGameMode kModes[] = {eGameMode::OneWay, eGameMode::TwoWay, eGameMode::Race};
    AutopilotRace race(kModes[state.range(0)], state.range(1) != 0);
    if (!race.game) {
        state.SkipWithError("no race controller");
        return;
    }
    for (int i = 0; i < 1200; ++i) race.Frame(); // 20 s into the race
    const int segmentsBefore = RaceStats::Current().segmentsPlaced;
    auto builtOnDemand = [] { return RoadPool::Instance() ? RoadPool::Instance()->builtOnDemand() : 0; };
    const int builtBefore = builtOnDemand();
    long long frames = 0, framesAllocating = 0, worst = 0, physicsFrames = 0;
    const long long before = gAllocations.load(), physicsBefore = engine::PhysicsAllocator::heapBlocks();
    gCounting = true;
    for (auto _ : state) {
        const long long start = gAllocations.load(std::memory_order_relaxed);
        const long long physicsStart = engine::PhysicsAllocator::heapBlocks();
        race.Frame();
        const long long n = gAllocations.load(std::memory_order_relaxed) - start;
        ++frames;
        if (n > 0) ++framesAllocating;
        if (engine::PhysicsAllocator::heapBlocks() > physicsStart) ++physicsFrames;
        worst = std::max(worst, n);
    }
    gCounting = false;
    const long long total = gAllocations.load() - before;
    state.counters["physics_allocs"] = static_cast<double>(engine::PhysicsAllocator::heapBlocks() - physicsBefore);
    state.counters["physics_frames"] = static_cast<double>(physicsFrames);
    state.counters["allocs/frame"] = static_cast<double>(total) / static_cast<double>(std::max(1LL, frames));
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["worst_frame"] = static_cast<double>(worst);
    state.counters["segments"] = RaceStats::Current().segmentsPlaced - segmentsBefore;
    // Segments the pool had to build (none when it was stocked for the circuit).
    state.counters["segments_built"] = builtOnDemand() - builtBefore;
    state.counters["traffic"] = race.game->getIACarsActive();
    state.counters["in_play"] = race.game->getGameState() == eGameState::play ? 1 : 0;
}
// A minute of race per repetition (3600 frames), which places a few road segments.
BENCHMARK(BM_RaceFrameAllocations)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mode", "night"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
#ifndef NDEBUG
    if (const char* trace = std::getenv("TARNWAY_ALLOC_TRACE"); trace && *trace && *trace != '0') {
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder before any counted allocation
        gTrace = true;
    }
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifndef NDEBUG
    PrintStacks();
#endif
    return 0;
}
