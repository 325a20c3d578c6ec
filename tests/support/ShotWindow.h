#pragma once
// The test program's one hidden window for pictures of whole screens: a GL context is slow to make on a
// software renderer, so every picture test of a program shares it. Null when no context can be made.
#include "engine/render/Window.h"

#include <SDL2/SDL_video.h>

#include <memory>

namespace testsupport {

// The shared window at `width` x `height` (resized when another size was used last).
inline engine::Window* ShotWindow(int width = 1280, int height = 720) {
    static std::unique_ptr<engine::Window> window = [] {
        auto w = std::make_unique<engine::Window>();
        engine::WindowOptions o;
        o.title = "tarnway test pictures";
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        o.resizable = true;
        if (!w->Open(o)) w.reset();
        return w;
    }();
    if (window && (window->width() != width || window->height() != height))
        SDL_SetWindowSize(window->sdlWindow(), width, height);
    return window.get();
}

} // namespace testsupport
