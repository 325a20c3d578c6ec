// The rendered race by theme: the real race scene drawn at 1280x720 (day and night, one-way, real
// traffic, the autopilot driving), with the road chain started on the circuit whose first run is the
// theme, so every measured frame is on that theme's segments. Each iteration is one whole frame
// (simulation and drawing, the renderer waiting for the picture to be finished); counters give the
// renderer's triangles and draw calls per frame and the frames per second.
//
// Run it with a display, e.g. under Xvfb with Mesa's llvmpipe on two threads:
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=x11 MESA_SHADER_CACHE_DISABLE=true
//     xvfb-run -a -s "-screen 0 1280x720x24" build-driver-rel/bench/render_themes_bench
// (one command line; bench/render_themes.sh runs it and keeps the output).
// Without a display SDL's offscreen driver is used (TARNWAY_BENCH_HIDDEN=1 draws into a hidden
// window's offscreen target either way).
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "devtools/Autopilot.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "world/CircuitTable.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

using benchrace::kFrame;

// The circuits whose first run shows each theme.
struct Theme {
    const char* name;
    int circuit;
};
constexpr Theme kThemes[] = {{"Tokyo", 0}, {"Acker", 1}, {"City", 2}, {"Forest", 3}, {"Canyon", 4}};

engine::Window* BenchWindow() {
    static std::unique_ptr<engine::Window> window = [] {
        auto w = std::make_unique<engine::Window>();
        engine::WindowOptions o;
        o.title = "tarnway render themes";
        // TARNWAY_BENCH_SIZE=WxH draws at another size (to tell pixel cost from triangle cost).
        o.width = 1280;
        o.height = 720;
        if (const char* size = std::getenv("TARNWAY_BENCH_SIZE"))
            if (std::sscanf(size, "%dx%d", &o.width, &o.height) != 2) o.width = 1280, o.height = 720;
        const char* hidden = std::getenv("TARNWAY_BENCH_HIDDEN");
        o.hidden = hidden && *hidden && *hidden != '0';
        o.vsync = false;
        o.resizable = false;
        if (!w->Open(o)) w.reset();
        return w;
    }();
    return window.get();
}

using benchrace::DataFolder;

class RenderedRace {
public:
    RenderedRace(int circuit, bool night, engine::Window* window) {
        AddHeadlessSubsystems(engine);
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        renderer->autoRender = false; // the countdown and the run-up are not measured: no need to draw them
        AddGameContent(engine);
        Autopilot::Enable(true);
        Configuration::Instance()->setGameMode(eGameMode::OneWay);
        engine.LoadSceneNow(night ? "SceneInGameNight" : "SceneInGame");
        engine.Frame(kFrame);
        game = Game::Find();
        if (!game) return;
        // The race picked a circuit at random and laid its first segment: lay the theme's instead.
        const CircuitTable::Start start = CircuitTable::ForPick(circuit);
        game->circuito = start.circuito;
        game->RaceDistance = start.RaceDistance;
        game->setRoadType(start.roadType);
        game->setMaxRoadCount(start.maxRoadCount);
        game->setRoadCount(1);
        RaceStats::Current().roadKinds.clear();
        game->crearRoad();
        themeKind = start.roadType;
        for (int i = 0; i < 600 && game->getGameState() != eGameState::play; ++i) engine.Frame(kFrame);
        for (int i = 0; i < 240; ++i) engine.Frame(kFrame); // up to speed, traffic placed
        renderer->autoRender = true;
        engine.Frame(kFrame); // the first drawn frame builds the meshes' buffers
    }
    ~RenderedRace() { Autopilot::Enable(false); }
    // The segment under the car: each segment lays the next one as the car enters it, so it is the
    // one before the last laid.
    bool OnTheme() const {
        const auto& kinds = RaceStats::Current().roadKinds;
        if (kinds.size() < 2) return !kinds.empty() && kinds.front() == themeKind;
        return kinds[kinds.size() - 2] == themeKind;
    }
    void Frame() {
        // Window events are read so the X server never sees an unresponsive client.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        engine.Frame(kFrame);
    }

    DataFolder folder_; // first: it outlives the engine
    engine::Engine engine;
    engine::Renderer* renderer = nullptr;
    Game* game = nullptr;
    eRoadType themeKind = eRoadType::TokyoCity;
};

// Frames per repetition: TARNWAY_BENCH_FRAMES, else 300 (five seconds of race).
int Frames() {
    const char* n = std::getenv("TARNWAY_BENCH_FRAMES");
    const int frames = n ? std::atoi(n) : 0;
    return frames > 0 ? frames : 300;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Arguments: theme index, night (0/1).
void BM_RenderTheme(benchmark::State& state) {
    const Theme& theme = kThemes[state.range(0)];
    state.SetLabel(std::string(theme.name) + (state.range(1) ? " night" : " day"));
    engine::Window* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no OpenGL context could be made");
        return;
    }
    RenderedRace race(theme.circuit, state.range(1) != 0, window);
    if (!race.game || !race.renderer->ready()) {
        state.SkipWithError("no race or renderer");
        return;
    }
    double triangles = 0, drawCalls = 0;
    int maxTriangles = 0, frames = 0, offTheme = 0;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        race.Frame();
        const engine::RenderStats& s = race.renderer->stats();
        triangles += s.triangles;
        drawCalls += s.drawCalls;
        maxTriangles = std::max(maxTriangles, s.triangles);
        ++frames;
        if (!race.OnTheme()) ++offTheme;
    }
    // CPU time of every thread (the renderer's own included) per frame: what a frame costs, less
    // disturbed by other work on a shared machine than the wall clock.
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / std::max(1, frames);
    state.counters["tris"] = triangles / std::max(1, frames);
    state.counters["tris_max"] = maxTriangles;
    state.counters["draws"] = drawCalls / std::max(1, frames);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["off_theme"] = offTheme; // frames not on the theme's segments (should be 0)
    state.counters["in_play"] = race.game->getGameState() == eGameState::play ? 1 : 0;
    // TARNWAY_BENCH_SHOT=folder keeps the last measured frame of each run, to see what was measured.
    if (const char* dir = std::getenv("TARNWAY_BENCH_SHOT"); dir && *dir)
        race.renderer->Screenshot(std::string(dir) + "/bench_" + theme.name + (state.range(1) ? "_night" : "_day") +
                                  ".png");
}
BENCHMARK(BM_RenderTheme)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"theme", "night"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Frames())
    ->Repetitions(3)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
