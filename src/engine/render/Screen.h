#pragma once

namespace engine {

// Size of the drawing surface in pixels. The renderer sets it from the window's drawable size every
// frame; headless runs keep 1280x720 unless a test sets another size.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

} // namespace engine
