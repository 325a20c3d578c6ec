#pragma once
#include "platform/SharedPreferences.h"

#include <memory>
#include <string>
#include <string_view>

namespace Marlo::KeloAds {

// The ads library's bridge to the app's shared preferences on the Java side. Every caller opens the
// preferences anew; nothing is cached here. With no preferences object, reads answer their defaults
// and writes are dropped. Writes through an editor become visible when EndSetValue applies them.
class Utility {
public:
    using SharedPrefs = std::shared_ptr<platform::SharedPreferences>;
    using EditObject = std::unique_ptr<platform::SharedPreferences::Editor>;

    // The default preferences of the current activity; null (with the line "Error reading preference: "
    // and the reason) when the Java side cannot give them.
    static SharedPrefs GetSharedPreferences();

    static int GetSharedValue(const SharedPrefs& sharedPrefs, std::string_view key, int defaultValue);
    static std::string GetSharedValue(const SharedPrefs& sharedPrefs, std::string_view key,
                                      const std::string& defaultValue);

    // Null when `sharedPrefs` is.
    static EditObject BeginSetValue(const SharedPrefs& sharedPrefs);
    static void SetSharedValue(const EditObject& editObject, std::string_view key, int value);
    static void SetSharedValue(const EditObject& editObject, std::string_view key, const std::string& value);
    static void EndSetValue(const EditObject& editObject);
};

} // namespace Marlo::KeloAds
