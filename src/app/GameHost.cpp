#include "app/GameHost.h"

#include "app/RealTimePacer.h"
#include "app/RunReport.h"
#include "content/icon/GameIcon.h"
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Window managers scale the window's icon to what they show (title bar, task switcher).
constexpr int IconSize = 128;

// Asked before each frame with the number already run: --frames 3 lets frames start at 0, 1 and 2
// and stops at 3.
bool Finished(const CommandLine& cl, const engine::Engine& engine, long frames) {
    if (cl.frames && frames >= *cl.frames) return true;
    // The small tolerance accepts a sum of frame times that rounding left a hair below the limit,
    // which would otherwise cost one more frame.
    if (cl.seconds && engine::Time::unscaledTime() >= *cl.seconds - 1e-9) return true;
    return false;
}

// Where the game's screen lies in the window now, for the input system's positions.
engine::ScreenArea AreaOf(const engine::Window& window) {
    using engine::Screen;
    return {window.width(), window.height(), Screen::surfaceWidth(), Screen::surfaceHeight(),
            Screen::x(),    Screen::y(),     Screen::width(),        Screen::height()};
}

// Window, keyboard shortcuts of the host itself, and application focus/pause. Input events go to the input system.
void PumpEvents(engine::Engine& engine, engine::Window& window, engine::InputSystem& input) {
    input.SetScreenArea(AreaOf(window)); // a scene load since the last frame may have refilled the window
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (window.HandleEvent(e)) {
            engine.Quit();
            continue;
        }
        switch (e.type) {
        case SDL_QUIT: engine.Quit(); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                window.ToggleFullscreen();
                continue; // not a game key
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetApplicationFocused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetApplicationFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetApplicationPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetApplicationPaused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND: engine.SetApplicationPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine.SetApplicationPaused(false); break;
        default: break;
        }
        input.HandleEvent(e);
        // Pointer events after a resize in this same batch land on the screen as it is now.
        if (e.type == SDL_WINDOWEVENT) input.SetScreenArea(AreaOf(window));
    }
}

// What one run holds, from the window to the report. It lives on the heap: in a browser the page
// calls the frames after RunGame's own stack (and its caller's) is gone, so it keeps its own copy of
// the command line and the hooks too.
struct GameRun {
    GameRun(const CommandLine& c, const GameHooks& h)
        : cl(c), hooks(h), prefs(engine::PreferenceStore::DefaultFile()) {}

    const CommandLine cl;
    const GameHooks hooks;
    engine::PreferenceStore prefs;
    engine::Window window;
    std::unique_ptr<engine::Engine> engine;
    engine::InputSystem* input = nullptr;
    engine::Renderer* renderer = nullptr;
    RunReport report;
    std::unique_ptr<RealTimePacer> pacer;
    bool fixedDt = false;
    Clock::time_point runStart, wallStart, last;
    long frames = 0;
    int exitCode = 0;

    // One frame; false once the run is over.
    bool Frame() {
        if (engine->quitRequested() || Finished(cl, *engine, frames)) return false;
        if (window.isOpen() && !cl.headless) PumpEvents(*engine, window, *input);
        float dt = cl.dt;
        auto now = Clock::now();
        if (!cl.headless && !cl.dtGiven) dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (fixedDt) pacer->BeforeFrame(dt);
        double cpu0 = RunReport::ThreadCpuMs();
        const auto wall0 = Clock::now();
        const double at = engine::Time::unscaledTime();
        engine->Frame(dt);
        report.AddFrame(RunReport::ThreadCpuMs() - cpu0,
                        std::chrono::duration<double, std::milli>(Clock::now() - wall0).count(), at);
        if (frames == 0) report.SetFirstFrameDone(std::chrono::duration<double>(Clock::now() - runStart).count());
        ++frames;
        return true;
    }

    // The screenshot and the report of a run that is over.
    void Finish() {
        double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        if (!cl.screenshot.empty()) {
            if (renderer && renderer->ready()) {
                renderer->RenderFrame();
                if (!renderer->Screenshot(cl.screenshot)) exitCode = 1;
            } else {
                engine::Log::Error("no picture for --screenshot " + cl.screenshot);
                exitCode = 1;
            }
        }
        if (!cl.report.empty()) {
            for (auto& [name, section] : hooks.reportSections) report.AddSection(name, section);
            if (!report.Write(cl.report, engine::Time::unscaledTime(), wall, engine::Log::ErrorCount())) exitCode = 1;
        }
    }
};

} // namespace

int RunGame(const CommandLine& commandLine, const GameHooks& gameHooks) {
    const auto runStart = Clock::now();
    engine::Log::SetLevel(commandLine.logLevel);
    // Without its data the game would run on built-in stand-ins (a store with nothing to buy): stop.
    if (engine::DataPaths::GameDataDir().empty()) {
        std::fprintf(stderr, "tarnway: %s\n",
                     engine::DataPaths::DescribeMissingGameData(engine::DataPaths::GameData()).c_str());
        return 1;
    }
    if (!commandLine.dataDir.empty()) engine::DataPaths::SetDataDirOverride(commandLine.dataDir);
    // A run stopped in the middle of a save leaves its temporary file; nothing else will remove it.
    for (const auto& dir : {engine::DataPaths::SettingsDir(), engine::DataPaths::ProgressDir()})
        engine::AtomicFile::RemoveLeftovers(dir);

    auto run = std::make_unique<GameRun>(commandLine, gameHooks);
    run->runStart = runStart;
    const CommandLine& cl = run->cl;
    const GameHooks& hooks = run->hooks;
    engine::PlayerPrefs::SetStore(&run->prefs);

    const bool wantPicture = !cl.headless || !cl.screenshot.empty();
    engine::Window& window = run->window;
    if (wantPicture) {
        engine::WindowOptions wo;
        wo.hidden = cl.headless;
        if (window.Open(wo)) {
            if (!cl.headless) window.SetIcon(content::DrawGameIcon(IconSize), IconSize);
        } else {
            if (!cl.headless) {
                engine::Log::Error("the game window could not be opened; try --headless");
                engine::PlayerPrefs::SetStore(nullptr);
                return 1;
            }
            engine::Log::Error("no rendering context for --screenshot; the run goes on without a picture");
        }
    }

    int& exitCode = run->exitCode;
    {
        engine::EngineOptions eo;
        eo.headless = cl.headless;
        eo.seed = cl.seed;
        run->engine = std::make_unique<engine::Engine>(eo);
        engine::Engine& engine = *run->engine;
        // First, so it goes last: the saves of everything the engine closes are written before it ends.
        // Without threads (a browser page) each save is written at once instead.
        if (TARNWAY_HAS_THREADS) engine.Add(std::make_unique<engine::FileWriter>());

        engine::InputSystemOptions io;
        io.screenWidth = engine::Screen::width();
        io.screenHeight = engine::Screen::height();
        io.openControllers = !cl.headless;
        auto& input = engine.Add(std::make_unique<engine::InputSystem>(io));
        run->input = &input;
        engine.Add(std::make_unique<engine::WebRequestSystem>());
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        if (window.isOpen()) {
            run->renderer = &engine.Add(std::make_unique<engine::Renderer>(&window));
            run->renderer->present = !cl.headless;
            run->renderer->autoRender = !cl.headless; // headless only draws the picture it was asked for
        }
        engine::AudioSystemOptions ao;
        ao.headless = cl.headless;
        engine.Add(std::make_unique<engine::AudioSystem>(ao));

        if (!cl.headless) {
            engine::Application::SetNeverSleep(true); // a race is watched, not typed at
            engine::Application::ApplyNeverSleep();
        }
        if (!cl.inputScript.empty() && !input.LoadScript(cl.inputScript)) exitCode = 1;

        if (hooks.setUp) hooks.setUp(engine, cl);
        const std::string scene = cl.scene.empty() ? hooks.firstScene : cl.scene;
        if (!engine.scenes().Has(scene)) {
            engine::Log::Error("unknown scene '" + scene + "'");
            exitCode = 2;
        } else {
            engine.LoadSceneNow(scene);

            // A fixed frame time: the run's clock keeps to real time while a web request is on its way.
            run->fixedDt = cl.headless || cl.dtGiven;
            run->pacer = std::make_unique<RealTimePacer>([&hooks] {
                engine::WebRequestSystem* web = engine::WebRequestSystem::Current();
                if (web && web->requests().Pending() > web->requests().Ready()) return true;
                return hooks.waitingOnOutside && hooks.waitingOnOutside();
            });
            run->wallStart = run->last = Clock::now();
            GameRun* r = run.get();
            engine::RunMainLoop([r] { return r->Frame(); }, [r] { r->Finish(); });
        }
        run->engine.reset();
    }
    // After the engine: components may still write settings while they are destroyed.
    run->prefs.Save();
    engine::PlayerPrefs::SetStore(nullptr);
    return exitCode;
}
