// libFuzzer target: the ads library's shared-preferences file as the next start may find it.
#include "FuzzSupport.h"

#include "platform/PreferenceManager.h"
#include "platform/SharedPreferences.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("shared-preferences");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = platform::PreferenceManager::DefaultFile();
    fuzzsupport::FreshFolder(file.parent_path());
    fuzzsupport::PlantInput(file, std::string_view(reinterpret_cast<const char*>(data), size));
    platform::SharedPreferences::ForgetLoaded(); // a new run of the app
    auto prefs = platform::SharedPreferences::Open(file);
    for (const char* key : {"launch_count", "enable_ads", "country_code", "use_p1", ""}) {
        (void)prefs->getInt(key, -1);
        (void)prefs->getString(key, "not_setted");
    }
    prefs->edit().putInt("launch_count", 2).putString("country_code", "es").apply();
    return 0;
}
