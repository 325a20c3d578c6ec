/*
 * Stores the time scale in the bound state; the negated test sends NaN, like negatives, to 0.
 */
#include "engine/core/Time.h"

#include "engine/core/Log.h"

#include <string>

namespace engine {

void Time::setTimeScale(float scale) {
    if (!(scale >= 0)) {
        Log::Warning("time scale " + std::to_string(scale) + " is not allowed; using 0");
        scale = 0;
    }
    S().timeScale = scale;
}

} // namespace engine
