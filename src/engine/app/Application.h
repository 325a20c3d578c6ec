#pragma once
#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the running application and the device it runs on. Everything is static: there is one
// application per process. Safe to read from any thread except where noted.
class Application {
public:
    // Reverse-domain id, "com.tarnway.game" unless set at start-up (not thread-safe to set).
    static const std::string& identifier();
    static void setIdentifier(std::string identifier);
    // The build's version, from CMake's project version.
    static std::string_view version();
    // "Linux" on desktop builds, "Android" on Android.
    static std::string_view platform();
    static bool isMobilePlatform();

    // The user's language as the familiar engine names it ("Spanish", "English", "ChineseSimplified",
    // ..., "Unknown"), from LC_ALL, then LC_MESSAGES, then LANG.
    static std::string systemLanguage();
    // Its ISO 639 code from the same variables ("es"), lowercase; empty for the C/POSIX locale or none.
    static std::string systemLanguageCode();
    // The same for a given locale string: "es_ES.UTF-8", "pt-BR", "zh_TW", "sr_RS@latin".
    static std::string LanguageFromLocale(std::string_view locale);
    static std::string LanguageCodeFromLocale(std::string_view locale);

    // How the device reaches the internet. On desktop: ReachableViaLocalAreaNetwork when Reachability
    // finds a way out (looked at again at most once a second), else NotReachable; an override (tests,
    // the --offline switch) answers instead while it is set.
    static NetworkReachability internetReachability();
    static void SetInternetReachabilityOverride(NetworkReachability reachability);
    static void ClearInternetReachabilityOverride();
    static const char* ReachabilityName(NetworkReachability reachability);

    // Keeps the screen awake (a race must not dim). Applied at once when SDL's video is up, and by
    // ApplyNeverSleep, which the window calls once it has initialised video.
    static void SetNeverSleep(bool neverSleep);
    static bool neverSleep();
    static void ApplyNeverSleep();

    // Asks the running engine to stop after this frame.
    static void Quit();
    // The engine runs without window, GPU or audio device (false when there is no engine).
    static bool isHeadless();
    // Where progress is saved (the game's files folder).
    static std::string persistentDataPath();
};

} // namespace engine
