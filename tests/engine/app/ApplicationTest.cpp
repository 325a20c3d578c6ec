/*
 * Checks what Application reports about the machine and the program: language, network, identity,
 * engine state, data folder and screen saver. Pure functions such as the locale parser get tables
 * of inputs, while the rest read state shared by the whole process. ScopedEnv therefore puts
 * environment variables back when its scope ends, and tests that change the identifier, the
 * reachability override or the data folder undo that by hand. The engine tests depend on
 * lifetimes: an Engine counts only while it exists.
 */
#include "engine/app/Application.h"
#include "engine/app/Reachability.h"
#include "engine/core/Engine.h"
#include "engine/io/DataPaths.h"
#include "support/LogCapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

// Sets (or unsets, with nullptr) an environment variable for the life of the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before anything is set, because setenv may invalidate
    // the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again rather than left empty. Guards in one
    // scope unwind in reverse order.
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    // A copy would restore the variable twice, the second time possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    // No value means the variable was absent, which differs from being present but empty.
    std::optional<std::string> old_;
};

TEST(ApplicationLanguage, LocaleToLanguageNameAndCode) {
    struct Case {
        const char* locale;
        const char* name;
        const char* code;
    };
    // Script outranks region for Chinese: zh-Hant-CN is Traditional although zh_CN is Simplified,
    // and bare zh stays plain Chinese. The code keeps the spelling given, so iw stays iw while its
    // name is Hebrew, as for he. Case is folded, so DE_de gives de. A language without a name
    // here, sw, still yields its code, but C, POSIX, digits and empty input yield none.
    const Case cases[] = {
        {"es_ES.UTF-8", "Spanish", "es"},
        {"es_MX", "Spanish", "es"},
        {"en_US.UTF-8", "English", "en"},
        {"pt-BR", "Portuguese", "pt"},
        {"de_DE@euro", "German", "de"},
        {"DE_de", "German", "de"},
        {"fr", "French", "fr"},
        {"zh_CN.UTF-8", "ChineseSimplified", "zh"},
        {"zh_SG", "ChineseSimplified", "zh"},
        {"zh_TW.Big5", "ChineseTraditional", "zh"},
        {"zh_HK", "ChineseTraditional", "zh"},
        {"zh-Hant-CN", "ChineseTraditional", "zh"},
        {"zh-Hans", "ChineseSimplified", "zh"},
        {"zh", "Chinese", "zh"},
        {"nb_NO.UTF-8", "Norwegian", "nb"},
        {"nn_NO", "Norwegian", "nn"},
        {"sr_RS@latin", "SerboCroatian", "sr"},
        {"hr_HR", "SerboCroatian", "hr"},
        {"he_IL", "Hebrew", "he"},
        {"iw_IL", "Hebrew", "iw"},
        {"in_ID", "Indonesian", "in"},
        {"ja_JP.eucJP", "Japanese", "ja"},
        {"ru_RU.KOI8-R", "Russian", "ru"},
        {"eu_ES", "Basque", "eu"},
        {"sw_KE", "Unknown", "sw"},
        {"C.UTF-8", "Unknown", ""},
        {"C", "Unknown", ""},
        {"POSIX", "Unknown", ""},
        {"", "Unknown", ""},
        {"12_34", "Unknown", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.name) << c.locale;
        EXPECT_EQ(Application::LanguageCodeFromLocale(c.locale), c.code) << c.locale;
    }
}

TEST(ApplicationLanguage, LcAllThenLcMessagesThenLang) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        const char* name;
    };
    const Case cases[] = {
        {"es_ES.UTF-8", "fr_FR", "de_DE", "Spanish"},
        {nullptr, "fr_FR", "de_DE", "French"},
        {"", "", "de_DE.UTF-8", "German"}, // empty counts as unset
        {nullptr, nullptr, nullptr, "Unknown"},
    };
    for (const Case& c : cases) {
        // The guards are rebuilt for each row and cover all three variables, so the machine's own
        // locale cannot leak into a result.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(Application::systemLanguage(), c.name);
    }
    ScopedEnv a("LC_ALL", nullptr), m("LC_MESSAGES", nullptr), l("LANG", "it_IT.UTF-8");
    EXPECT_EQ(Application::systemLanguageCode(), "it");
}

TEST(ApplicationReachability, DesktopDefaultAndTestOverride) {
    // The real answer depends on the machine running the test, so it is computed from the probe. A
    // desktop that is connected reports the local network, not the carrier one.
    const NetworkReachability machine =
        Reachability::Probe() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    EXPECT_EQ(Application::internetReachability(), machine);
    for (NetworkReachability r :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Application::SetInternetReachabilityOverride(r);
        EXPECT_EQ(Application::internetReachability(), r) << Application::ReachabilityName(r);
    }
    // Setting NotReachable just before clearing means a clear that did nothing would show on a
    // connected machine.
    Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
    Application::ClearInternetReachabilityOverride();
    EXPECT_EQ(Application::internetReachability(), machine);
    EXPECT_STREQ(Application::ReachabilityName(NetworkReachability::NotReachable), "NotReachable");
}

TEST(ApplicationFacts, IdentifierVersionPlatform) {
    EXPECT_EQ(Application::identifier(), "com.tarnway.game");
    // The capture must exist before the refused call, so that its single error is counted.
    LogCapture log;
    Application::setIdentifier("");
    EXPECT_EQ(Application::identifier(), "com.tarnway.game") << "an empty id is refused";
    EXPECT_EQ(log.Errors(), 1);
    Application::setIdentifier("com.example.other");
    EXPECT_EQ(Application::identifier(), "com.example.other");
    // The identifier outlives this test, so later ones need the usual value back.
    Application::setIdentifier("com.tarnway.game");

    // CMake's project version: three numbers, nothing else (the commit is told apart).
    EXPECT_TRUE(std::regex_match(std::string(Application::version()), std::regex(R"(\d+\.\d+\.\d+)")))
        << Application::version();
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_FALSE(Application::isMobilePlatform());
}

TEST(ApplicationFacts, QuitAndHeadlessGoThroughTheEngine) {
    EXPECT_FALSE(Application::isHeadless()) << "no engine, nothing to be headless";
    {
        // Default options give a headless engine.
        Engine engine;
        EXPECT_TRUE(Application::isHeadless());
        int frames = 0;
        // The counter lives outside the component, so it can still be read whatever becomes of the
        // component. The pointer must be set before the first frame, since Update dereferences it.
        struct Quitter : Component {
            int* frames = nullptr;
            void Update() override {
                if (++*frames == 3) Application::Quit();
            }
        };
        GameObject::Create("q")->AddComponent<Quitter>()->frames = &frames;
        // Ten frames are requested, but the third Update asks to quit and no further Update runs,
        // so the count ends at 3.
        engine.RunFrames(10, 0.02f);
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_EQ(frames, 3);
    }
    // The first engine is gone by now, so the answer must come from this one's options.
    Engine windowed(EngineOptions{.headless = false});
    EXPECT_FALSE(Application::isHeadless());
}

TEST(ApplicationFacts, PersistentDataPathIsTheProgressFolder) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("tarnway-app-" + std::to_string(::getpid()));
    DataPaths::SetDataDirOverride(dir);
    EXPECT_EQ(Application::persistentDataPath(), DataPaths::ProgressDir().string());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test; a
    // miss gives npos.
    EXPECT_EQ(Application::persistentDataPath().rfind(dir.string(), 0), 0u);
    DataPaths::SetDataDirOverride({});
    std::filesystem::remove_all(dir);
}

TEST(ApplicationScreen, NeverSleepKeepsTheScreenSaverOff) {
    Application::SetNeverSleep(true); // no video yet: only remembered
    EXPECT_TRUE(Application::neverSleep());

    // SDL reads the driver name when video starts, so it is set first. The offscreen driver needs
    // no display.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_EnableScreenSaver(); // as if the window had come up with the system's setting
    // Hands the wish remembered before video existed to SDL. From here on, SetNeverSleep takes
    // effect at once.
    Application::ApplyNeverSleep();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::SetNeverSleep(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Application::SetNeverSleep(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::SetNeverSleep(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
