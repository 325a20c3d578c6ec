#pragma once
#include "platform/JavaIntent.h"
#include "platform/JavaFile.h"

#include <atomic>
#include <optional>

namespace platform {

// Stand-in for the Android activity the game runs in, as the engine's Java bridge shows it.
// On desktop the app's internal files folder is the progress folder (engine::DataPaths::ProgressDir).
class JavaActivity {
public:
    // The current activity; null while the bridge is down (see SetBridgeAvailable).
    static JavaActivity* currentActivity();

    // The app's internal files folder; empty when the Java side cannot provide it.
    std::optional<JavaFile> getFilesDir() const;

    // The intent the app was started with (see JavaIntent); the same object for the whole run.
    const JavaIntent& getIntent() const { return LaunchIntent(); }
    // Where the desktop start-up (and tests) put what the command line says.
    static JavaIntent& LaunchIntent() {
        static JavaIntent intent;
        return intent;
    }

    // Test hooks: take the whole bridge down, or only the files folder. Both start available.
    static void SetBridgeAvailable(bool available) { bridgeAvailable_ = available; }
    static void SetFilesDirAvailable(bool available) { filesDirAvailable_ = available; }

private:
    static inline std::atomic<bool> bridgeAvailable_{true};
    static inline std::atomic<bool> filesDirAvailable_{true};
};

} // namespace platform
