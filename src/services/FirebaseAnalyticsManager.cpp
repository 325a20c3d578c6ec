/*
 * Registers the first instance as the singleton and keeps it across scene loads; a duplicate
 * destroys its own game object.
 */
#include "services/FirebaseAnalyticsManager.h"

#include "startup/Logger.h"

void FirebaseAnalyticsManager::Awake() {
    Logger::Write("FirebaseAnalyticsManager", "Awake()", logType::debug);
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject()); // one manager per run
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}
