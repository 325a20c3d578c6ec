#pragma once
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore;

// The static face of the preference store that game code calls (PlayerPrefs::GetInt("coins", 0)).
// Forwards to the store the engine sets at start-up. Before that, getters return their default,
// HasKey is false and every change is dropped with one error line per period without a store.
class PlayerPrefs {
public:
    // The store calls go to; null detaches it. The caller keeps ownership and must detach it
    // before destroying it.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore* Store();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // False without a store.
    static bool Save();
};

} // namespace engine
