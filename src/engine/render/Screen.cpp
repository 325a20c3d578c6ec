#include "engine/render/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    // A minimised window reports 0x0; keep the last real size so camera maths never divide by zero.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

} // namespace engine
