#pragma once

namespace engine {

// The game's screen: the rectangle of the drawing surface that cameras, layouts and touches measure
// against, in pixels. Screens and HUDs are laid out once, when their scene loads, for the screen's
// proportions then; so while a scene runs, a window resized to other proportions keeps the game's
// screen at the proportions it had, centred and as large as fits, with black bars beside it or above
// and below. The next scene fills the window again and is laid out for it. Headless runs keep
// 1280x720 unless a test sets another size.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Where the game's screen starts on the surface, from its bottom-left corner.
    static int x() { return x_; }
    static int y() { return y_; }
    static int surfaceWidth() { return surfaceWidth_; }
    static int surfaceHeight() { return surfaceHeight_; }
    // Whether the game's screen covers the whole surface (no bars).
    static bool fillsSurface() { return width_ == surfaceWidth_ && height_ == surfaceHeight_; }

    // The surface is this size and the game's screen fills it (tests, headless runs).
    static void SetSize(int width, int height);
    // The window's drawing surface is now this size: the game's screen keeps its proportions.
    static void SetSurfaceSize(int width, int height);
    // The game's screen fills the surface again, taking its proportions (a scene is about to load).
    static void FillSurface();

private:
    static void Fit();

    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline int x_ = 0;
    static inline int y_ = 0;
    static inline int surfaceWidth_ = 1280;
    static inline int surfaceHeight_ = 720;
    // The proportions kept while a scene runs, as the size they were taken from.
    static inline int keptWidth_ = 1280;
    static inline int keptHeight_ = 720;
};

} // namespace engine
