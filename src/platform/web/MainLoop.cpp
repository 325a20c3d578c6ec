// The browser drives the frames: one call of `frame` per display refresh, from the page's own loop,
// never a loop of ours that would hold the page (and never ASYNCIFY).
#include "engine/app/MainLoop.h"

#include "engine/io/PlayerPrefs.h"
#include "platform/web/WebPage.h"

#include <emscripten.h>

namespace engine {

namespace {

// Copies: the caller's stack does not survive the start of the page's loop (see below).
std::function<bool()> frameOnce;
std::function<void()> doneOnce;

void OneFrame() {
    if (frameOnce()) return;
    emscripten_cancel_main_loop();
    doneOnce();
    // The tab stays open on the last picture; what the run changed is kept now, not at a close that
    // a browser may never announce.
    PlayerPrefs::Save();
    platform::web::RunEnded();
}

} // namespace

void RunMainLoop(const std::function<bool()>& frame, const std::function<void()>& done) {
    frameOnce = frame;
    doneOnce = done;
    platform::web::FitCanvasToPage();
    // simulate_infinite_loop: this call does not return; it unwinds to the page, and what the caller
    // had on its stack is gone (the wasm stack is handed back on the way), so `frame` and `done` must
    // refer only to what lives on the heap.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

} // namespace engine
