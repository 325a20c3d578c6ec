#pragma once
#include "platform/JavaActivity.h"
#include "platform/SharedPreferences.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// Stand-in for android.preference.PreferenceManager: hands out the app's default shared preferences.
// On desktop they are kept in "<app identifier>_preferences.json" in the settings folder
// (engine::DataPaths::SettingsDir), next to but apart from the engine's preference store.
class PreferenceManager {
public:
    // The default preferences of `context`; null when the Java side cannot give them (no activity),
    // with the Java failure's message in `error` when one is passed.
    static std::shared_ptr<SharedPreferences> getDefaultSharedPreferences(const JavaActivity* context,
                                                                          std::string* error = nullptr);
    // Where the default preferences live now.
    static std::filesystem::path DefaultFile();
};

} // namespace platform
