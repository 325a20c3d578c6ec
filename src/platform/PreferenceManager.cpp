#include "platform/PreferenceManager.h"

#include "engine/app/Application.h"
#include "engine/io/DataPaths.h"

namespace platform {

std::filesystem::path PreferenceManager::DefaultFile() {
    // Android names the file after the package; the same name keeps the two hosts easy to compare.
    return engine::DataPaths::SettingsDir() / (engine::Application::identifier() + "_preferences.json");
}

std::shared_ptr<SharedPreferences> PreferenceManager::getDefaultSharedPreferences(const JavaActivity* context,
                                                                                  std::string* error) {
    if (!context) {
        if (error) *error = "java.lang.NullPointerException: context is null";
        return nullptr;
    }
    return SharedPreferences::Open(DefaultFile());
}

} // namespace platform
