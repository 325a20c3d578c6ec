#include "platform/web/WebPage.h"

#include "engine/app/Reachability.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PlayerPrefs.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform::web {

namespace {

// Each complete save is copied to the browser's lasting storage (IndexedDB) at once; the page queues
// copies asked for while one runs (page/pre.js).
EM_JS(void, tarnway_storage_sync, (), { Module.tarnwaySyncStorage(); });

EM_JS(int, tarnway_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, tarnway_run_ended, (), { Module.tarnwayRunEnded(); });

// The page's CSS size of the canvas, in the window's units.
void PageSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = std::max(1, static_cast<int>(std::lround(w)));
    height = std::max(1, static_cast<int>(std::lround(h)));
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return EM_FALSE;
    int w = 0, h = 0;
    PageSize(w, h);
    SDL_SetWindowSize(window, w, h);
    return EM_FALSE;
}

// The page hides (tab switched, closed, phone locked): settings are kept then, the last chance a
// browser reliably gives.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) engine::PlayerPrefs::Save();
    return EM_FALSE;
}

// Set before main, so the first save of the run is already copied.
struct PageHooks {
    PageHooks() {
        // The page's canvas is the display; without one named, the game would choose SDL's offscreen
        // driver, as it does on a desktop without a display.
        setenv("SDL_VIDEODRIVER", "emscripten", 0);
        engine::AtomicFile::SetSavedHook([](const std::filesystem::path&) { tarnway_storage_sync(); });
        engine::Reachability::SetProbe([] { return tarnway_online() != 0; });
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    }
} pageHooks;

} // namespace

void FitCanvasToPage() {
    OnResize(0, nullptr, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
}

void RunEnded() { tarnway_run_ended(); }

} // namespace platform::web
