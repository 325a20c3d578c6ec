/*
 * Reads and writes integers and strings in the activity's preferences, with a null pointer
 * standing for preferences that could not be had. A reader fetches the object once and passes it
 * to each read. A writer goes on through BeginSetValue, the setters and EndSetValue in that order,
 * and a null from the first step makes each later one do nothing.
 */
#include "ads/Utility.h"

#include "engine/core/Log.h"
#include "platform/JavaActivity.h"
#include "platform/PreferenceManager.h"

namespace Marlo::KeloAds {

Utility::SharedPrefs Utility::GetSharedPreferences() {
    std::string error;
    platform::JavaActivity* activity = platform::JavaActivity::currentActivity();
    if (!activity) {
        engine::Log::Error("Error reading preference: java.lang.NullPointerException: currentActivity is null");
        return nullptr;
    }
    SharedPrefs prefs = platform::PreferenceManager::getDefaultSharedPreferences(activity, &error);
    if (!prefs) engine::Log::Error("Error reading preference: " + error);
    return prefs;
}

int Utility::GetSharedValue(const SharedPrefs& sharedPrefs, std::string_view key, int defaultValue) {
    return sharedPrefs ? sharedPrefs->getInt(key, defaultValue) : defaultValue;
}

std::string Utility::GetSharedValue(const SharedPrefs& sharedPrefs, std::string_view key,
                                    const std::string& defaultValue) {
    return sharedPrefs ? sharedPrefs->getString(key, defaultValue) : defaultValue;
}

Utility::EditObject Utility::BeginSetValue(const SharedPrefs& sharedPrefs) {
    if (!sharedPrefs) return nullptr;
    // The editor goes on the heap so that a null pointer can mean there are no preferences to
    // edit.
    return std::make_unique<platform::SharedPreferences::Editor>(sharedPrefs->edit());
}

void Utility::SetSharedValue(const EditObject& editObject, std::string_view key, int value) {
    if (editObject) editObject->putInt(key, value);
}

void Utility::SetSharedValue(const EditObject& editObject, std::string_view key, const std::string& value) {
    if (editObject) editObject->putString(key, value);
}

void Utility::EndSetValue(const EditObject& editObject) {
    if (editObject) editObject->apply();
}

} // namespace Marlo::KeloAds
