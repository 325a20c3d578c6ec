/*
 * Hands out one process-wide activity and its files folder, each only while its availability flag
 * is set.
 */
#include "platform/JavaActivity.h"

#include "engine/io/DataPaths.h"

namespace platform {

JavaActivity* JavaActivity::currentActivity() {
    static JavaActivity activity;
    return bridgeAvailable_ ? &activity : nullptr;
}

std::optional<JavaFile> JavaActivity::getFilesDir() const {
    if (!filesDirAvailable_) return std::nullopt;
    return JavaFile(engine::DataPaths::ProgressDir());
}

} // namespace platform
