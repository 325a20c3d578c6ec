/*
 * Owns an SDL window and its GL context from opening to teardown, and passes the drawable size on
 * to Screen. Open() starts SDL video, tries each context version with a fresh window, and on
 * success sets vsync and the screen size; Close() undoes whatever part of that was reached. The
 * other calls work on the open window, and those that need a window or context do nothing or
 * report failure without one. Size changes reach Screen through HandleEvent() and SetFullscreen().
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/DriverLibraries.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <set>
#include <string>

namespace engine {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options) {
    Close();
    // Without a display server SDL would try x11/wayland first and print noise; go straight to the
    // offscreen driver, which still gives a real (software) GL context.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Taken before SDL starts, so that the libraries loaded from here until the context exists
    // count as new for PinLibrariesLoadedSince().
    const std::set<std::string> librariesBefore = LoadedLibraries();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("window: SDL video init failed: ") + SDL_GetError());
        return false;
    }
    // SDL counts subsystem starts, so this flag makes Close() give back exactly the one taken
    // here.
    videoInit_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Try desktop GL 3.3 core, then GLES 3.0; the attributes must be set before the window exists.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string lastError;
    for (const Attempt& a : attempts) {
        if (TARNWAY_GLES_ONLY && !a.gles) continue;
        // Clears what the previous attempt set, so that its values do not carry over.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Each attempt needs its own window, because the GL attributes are applied when the window
        // is created.
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!window_) {
            lastError = SDL_GetError();
            continue;
        }
        gles_ = a.gles;
        if (CreateContext()) break;
        // Read before the window is destroyed, as later SDL calls may replace the error text.
        lastError = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // Failed attempts leave window_ and context_ null, so Close() only has SDL video left to shut
    // down.
    if (!context_) {
        Log::Error("window: no OpenGL 3.3 or GLES 3.0 context could be made: " + lastError);
        Close();
        return false;
    }
    PinLibrariesLoadedSince(librariesBefore);
    hidden_ = options.hidden;
    fullscreen_ = options.fullscreen;
    // Must follow context creation: SetVsync() returns at once without a context.
    SetVsync(options.vsync);
    // Drawable pixels, not options.width and height: on a high-dpi screen a 1280 x 720 window may
    // have a 2560 x 1440 surface.
    Screen::SetSize(drawableWidth(), drawableHeight());
    Log::Info("window: " + glVersion_ + " on " + glRenderer_ + " (" + SDL_GetCurrentVideoDriver() + " driver)");
    return true;
}

// Makes a context for window_ and makes it current. On failure context_ is null again, which
// Open() tests to tell whether any attempt worked.
bool Window::CreateContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString can return null, which std::string must not be built from.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    glVersion_ = str(GL_VERSION);
    glRenderer_ = str(GL_RENDERER);
    GpuContext::OnCreated();
    return true;
}

// Tears down in reverse order of creation. Each step tests its own field, so this also works after
// a half-finished Open() or a second call.
void Window::Close() {
    if (context_) {
        // Announced while the context still exists.
        GpuContext::OnDestroyed();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoInit_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }
    // Keeps ToggleFullscreen() from starting with the state of a window that is gone.
    fullscreen_ = false;
}

void Window::MakeCurrent() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetVsync(bool on) {
    // Adaptive vsync first (tears instead of halving the rate on a late frame), then plain.
    if (!context_) return;
    // An interval of -1 asks for adaptive vsync; where the driver refuses it, the call fails and
    // the plain interval of 1 is set below.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::SetIcon(const std::vector<std::uint8_t>& rgba, int size) {
    if (!window_) return false;
    // size < 1 is tested first so that a negative value is never cast to size_t. A 32-pixel icon
    // needs 32 * 32 * 4 = 4096 bytes.
    if (size < 1 || rgba.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4) {
        Log::Error("window: an icon of " + std::to_string(rgba.size()) + " bytes is not " + std::to_string(size) +
                   " x " + std::to_string(size) + " RGBA pixels");
        return false;
    }
    // Byte order R, G, B, A whatever the machine's endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size, size, 32,
                                                              size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("window: no icon surface: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, surface);
    // The surface only borrowed the bytes of rgba, so freeing it leaves the caller's vector alone.
    SDL_FreeSurface(surface);
    return true;
}

void Window::Show() {
    if (!window_) return;
    SDL_ShowWindow(window_);
    hidden_ = false;
}

void Window::Hide() {
    if (!window_) return;
    SDL_HideWindow(window_);
    hidden_ = true;
}

// fullscreen_ changes only once SDL has agreed, so after a refusal the next toggle asks for the
// same switch again.
bool Window::SetFullscreen(bool on) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("window: fullscreen switch failed: ") + SDL_GetError());
        return false;
    }
    fullscreen_ = on;
    Screen::SetSurfaceSize(drawableWidth(), drawableHeight());
    return true;
}

// 0 when no window is open, as for the other size getters.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// Events for other windows are ignored. A close request only returns true; the window stays open
// until Close() is called.
bool Window::HandleEvent(const SDL_Event& event) {
    if (!window_ || event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (event.window.event) {
    // SDL sends this for resizes by the user and by the program alike. The event carries screen
    // coordinates, so the size in pixels is asked for instead.
    case SDL_WINDOWEVENT_SIZE_CHANGED: Screen::SetSurfaceSize(drawableWidth(), drawableHeight()); return false;
    case SDL_WINDOWEVENT_CLOSE: return true;
    default: return false;
    }
}

} // namespace engine
