#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Tarnway";
    int width = 1280;
    int height = 720;
    // A hidden window still has a working context: headless screenshots and tests render through it.
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
};

// An SDL window with its GL context: OpenGL 3.3 core, or OpenGL ES 3.0 where desktop GL is missing.
// Without a display (DISPLAY and WAYLAND_DISPLAY unset) SDL's offscreen driver is used.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current. False (and a log line) when SDL, the window
    // or every context version fails; the object is then closed and may be opened again.
    [[nodiscard]] bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return context_ != nullptr; }

    void MakeCurrent();
    void Swap();
    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    // The window's icon from size × size pixels of 8-bit RGBA, top row first (SDL copies them).
    // False (and a log line) when the window is closed, the pixels do not match the size or SDL refuses.
    bool SetIcon(const std::vector<std::uint8_t>& rgba, int size);
    void Show();
    void Hide();
    bool hidden() const { return hidden_; }

    // Desktop-sized borderless fullscreen and back. Returns false (and logs) when SDL refuses.
    bool SetFullscreen(bool on);
    bool ToggleFullscreen() { return SetFullscreen(!fullscreen_); }
    bool isFullscreen() const { return fullscreen_; }

    // Size of the GL surface in pixels (may differ from the window size on high-dpi screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Size of the window in screen coordinates.
    int width() const;
    int height() const;

    // Feeds an SDL event; window resizes update Screen. Returns true when the event closed the window
    // (the caller decides whether to quit).
    bool HandleEvent(const SDL_Event& event);

    bool isGles() const { return gles_; }
    // "4.5 (Core Profile) Mesa ..." and "llvmpipe ..." for logs and reports.
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    bool CreateContext();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoInit_ = false;
    bool hidden_ = false;
    bool fullscreen_ = false;
    bool gles_ = false;
    std::string glVersion_;
    std::string glRenderer_;
};

} // namespace engine
