#pragma once
// The test program's one hidden window for pictures of whole screens: a GL context is slow to make on a
// software renderer, so every picture test of a program shares it. Null when no context can be made.
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#include <SDL2/SDL_video.h>

#include <memory>

namespace testsupport {

// Resizes `window` and lays the game's screen out over all of it, as the next scene load would (a
// running scene keeps its proportions in a resized window).
inline void SizeWindow(engine::Window* window, int width, int height) {
    SDL_SetWindowSize(window->sdlWindow(), width, height);
    engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
}

// The shared window at `width` x `height` (resized when another size was used last), the game's screen
// filling it.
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
    if (window) SizeWindow(window.get(), width, height);
    return window.get();
}

} // namespace testsupport
