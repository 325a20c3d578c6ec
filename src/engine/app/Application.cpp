/*
 * Answers questions about the process and its device, and passes a few requests on to SDL and the
 * engine. What changes at run time is the identifier string, which has no lock, two atomics for
 * the reachability override and the keep-awake flag, and a probe result cached behind a mutex.
 * Language queries go from the environment through one locale parser to a name table. The
 * keep-awake flag is pushed to SDL only when its video is up, so it must be applied again after
 * video starts.
 */
#include "engine/app/Application.h"

#include "engine/app/BuildInfo.h"
#include "engine/app/Reachability.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// call this in any order.
std::string& Identifier() {
    static std::string id = "com.tarnway.game";
    return id;
}

// Lies outside the enum's values, which start at 0, so one atomic int holds both the override and
// its absence.
constexpr int kNoOverride = -1;
std::atomic<int> reachabilityOverride{kNoOverride};
std::atomic<bool> neverSleepFlag{false};

struct LanguageName {
    const char* code;
    const char* name;
};
// ISO 639-1 (and the old codes some systems still send) to the engine's language names.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"no", "Norwegian"},     {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

struct Locale {
    std::string language; // lowercase
    std::string rest;     // script and territory, lowercase: "tw", "hant_tw"
};

// "es_ES.UTF-8@euro" -> {"es", "es"}; "zh-Hant-TW" -> {"zh", "hant_tw"}.
Locale Parse(std::string_view locale) {
    Locale out;
    // The codeset and modifier go first, so "sr_RS@latin" is read as "sr_RS"; without either, npos
    // keeps the whole string.
    size_t cut = locale.find_first_of(".@");
    locale = locale.substr(0, cut);
    size_t sep = locale.find_first_of("_-");
    for (char c : locale.substr(0, sep)) out.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sep != std::string_view::npos)
        for (char c : locale.substr(sep + 1))
            out.rest += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (out.language == "c" || out.language == "posix") out.language.clear();
    // One character outside a to z, a digit say, empties the whole code, which then reads as no
    // language.
    if (!std::all_of(out.language.begin(), out.language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        out.language.clear();
    return out;
}

std::string_view SystemLocale() {
    // A variable set to an empty string counts as unset and the next one is tried. The view points
    // into the environment, so it holds only while that variable is unchanged.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return {};
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

const std::string& Application::identifier() { return Identifier(); }

void Application::setIdentifier(std::string identifier) {
    if (identifier.empty()) {
        Log::Error("Application identifier cannot be empty");
        return;
    }
    Identifier() = std::move(identifier);
}

std::string_view Application::version() { return BuildInfo::Version(); }

std::string_view Application::platform() {
#ifdef __ANDROID__
    return "Android";
#else
    return "Linux";
#endif
}

bool Application::isMobilePlatform() { return platform() == "Android"; }

std::string Application::LanguageCodeFromLocale(std::string_view locale) { return Parse(locale).language; }

std::string Application::LanguageFromLocale(std::string_view locale) {
    Locale l = Parse(locale);
    if (l.language == "zh") {
        // Script first (zh_Hant_HK), then the territories that write each script.
        const std::string& r = l.rest;
        // With a script, the territory no longer counts: "zh_Hans_HK" gives "hans_hk" and is
        // simplified, while plain "zh_HK" gives "hk" and is traditional.
        if (r.rfind("hans", 0) == 0) return "ChineseSimplified";
        if (r.rfind("hant", 0) == 0) return "ChineseTraditional";
        if (r == "cn" || r == "sg") return "ChineseSimplified";
        if (r == "tw" || r == "hk" || r == "mo") return "ChineseTraditional";
        return "Chinese";
    }
    // An empty code, from the C locale or no variable at all, matches no entry and ends as
    // "Unknown".
    for (const LanguageName& entry : kLanguages)
        if (l.language == entry.code) return entry.name;
    return "Unknown";
}

std::string Application::systemLanguage() { return LanguageFromLocale(SystemLocale()); }
std::string Application::systemLanguageCode() { return LanguageCodeFromLocale(SystemLocale()); }

NetworkReachability Application::internetReachability() {
    // Read before the lock, so a set override neither probes nor waits for a probe on another
    // thread.
    int o = reachabilityOverride.load();
    if (o != kNoOverride) return static_cast<NetworkReachability>(o);
    // Asked every frame by some callers: the system is looked at again at most once a second.
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point checkedAt;
    static bool checked = false, reachable = false;
    // Held through the probe, so threads arriving meanwhile wait and then share its result.
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    // A steady clock ignores changes to the wall time. A probe at 10.0 s answers calls until 11.0
    // s, when the next call looks again; `checked` forces the first look.
    if (!checked || now - checkedAt >= std::chrono::seconds(1)) {
        reachable = Reachability::Probe();
        checked = true;
        checkedAt = now;
    }
    // The probe only says yes or no, so the carrier value can come only from an override.
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetInternetReachabilityOverride(NetworkReachability reachability) {
    reachabilityOverride.store(static_cast<int>(reachability));
}

// The cached probe result is untouched, so the next answer may be just under a second old.
void Application::ClearInternetReachabilityOverride() { reachabilityOverride.store(kNoOverride); }

const char* Application::ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

void Application::SetNeverSleep(bool neverSleep) {
    neverSleepFlag.store(neverSleep);
    ApplyNeverSleep();
}

bool Application::neverSleep() { return neverSleepFlag.load(); }

void Application::ApplyNeverSleep() {
    if (!VideoUp()) return;
    // SDL keeps the screen awake by default once video is up; the system setting comes back only when asked.
    if (neverSleepFlag.load())
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Application::Quit() {
    // Without an engine the request is dropped, not kept for one started later.
    if (Engine* engine = Engine::CurrentOrNull())
        engine->Quit();
    else
        Log::Warning("Application.Quit: no engine is running");
}

bool Application::isHeadless() {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->headless();
}

std::string Application::persistentDataPath() { return DataPaths::ProgressDir().string(); }

} // namespace engine
