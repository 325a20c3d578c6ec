#include "ads/KeloAdsManager.h"

#include "ads/AdsRunLog.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/UrlEncode.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Screen.h"
#include "platform/ClipboardShareSheet.h"
#include "platform/DesktopAppPlatform.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalConsentPlatform.h"
#include "platform/MainThreadDispatcher.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>

namespace Marlo::KeloAds {

using platform::AdFormat;

namespace {

std::optional<std::string>& ServerOverride() {
    static std::optional<std::string> url;
    return url;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Every "#" starts a new token; empty tokens keep their place.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// A decimal integer in the int range, with an optional sign; blanks around it are allowed, as the
// server's tools write them.
bool ParseInt(std::string_view text, int& out) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    if (b == e) return false;
    std::int64_t v = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<std::int64_t>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    for (std::string& n : Split(list, '#'))
        if (!n.empty()) names.push_back(std::move(n));
    return names;
}

// A fault in the server's answer: where, and why.
struct ParseFault {
    std::string why;
    std::int64_t at;
};

const std::string& Token(const std::vector<std::string>& lines, std::int64_t i, std::string_view keyword) {
    if (i < 0 || i >= static_cast<std::int64_t>(lines.size()))
        throw ParseFault{"\"" + std::string(keyword) + "\" runs past the end of the answer", i};
    return lines[static_cast<size_t>(i)];
}

int IntToken(const std::vector<std::string>& lines, std::int64_t i, std::string_view keyword) {
    const std::string& t = Token(lines, i, keyword);
    int v = 0;
    if (!ParseInt(t, v))
        throw ParseFault{"\"" + std::string(keyword) + "\" expects a decimal integer, not \"" + t.substr(0, 40) + "\"", i};
    return v;
}

void LogFault(const char* pass, const ParseFault& f) {
    engine::Log::Warning(std::string("Kelo-Ads answer of the ads server: ") + f.why + " (token " + std::to_string(f.at) +
                         "); the rest of the " + pass + " pass is left out");
}

// Long answers are logged in part: the log is for people.
std::string ForLog(const std::string& body) {
    constexpr size_t kMax = 2048;
    if (body.size() <= kMax) return body;
    return body.substr(0, kMax) + "... (" + std::to_string(body.size()) + " characters)";
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Instance, configuration, log

KeloAdsManager* KeloAdsManager::GetInstance() {
    if (KeloAdsManager* live = instance.get()) return live;
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    return engine::FindObjectOfType<KeloAdsManager>(false);
}

AdsConfig& KeloAdsManager::Config() {
    static AdsConfig config = [] {
        AdsConfig c = AdsConfig::Load();
        if (ServerOverride()) c.adsServer = *ServerOverride();
        return c;
    }();
    return config;
}

void KeloAdsManager::ReloadConfig() {
    Config() = AdsConfig::Load();
    if (ServerOverride()) Config().adsServer = *ServerOverride();
}

void KeloAdsManager::SetAdsServerUrl(std::string url) {
    if (url.empty()) {
        ServerOverride().reset();
        ReloadConfig();
        return;
    }
    ServerOverride() = url;
    Config().adsServer = std::move(url);
}

void KeloAdsManager::Log(std::string_view message) { engine::Log::Info("Kelo-Ads " + std::string(message)); }

void KeloAdsManager::Awake() {
    life_->owner = this;
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) dispatcher_ = &platform::MainThreadDispatcher::Ensure(*e);
    const AdsConfig& c = Config();
    if (!c.bannerId.empty()) bannerId = c.bannerId;
    if (!c.interstitialId.empty()) interstitialId = c.interstitialId;
    if (!c.videoRewardId.empty()) videoRewardId = c.videoRewardId;
    if (!c.interstitialRewardId.empty()) interstitialRewardId = c.interstitialRewardId;
    testDeviceIds = c.testDeviceIds;
    if (!c.feedbackEmail.empty()) feedbackEmail = c.feedbackEmail;
}

void KeloAdsManager::Start() {
    if (KeloAdsManager* live = instance.get(); live && live != this) {
        engine::Log::Warning("Kelo-Ads a second KeloAdsManager on '" + gameObject().name() + "' removes itself");
        engine::Destroy(this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void KeloAdsManager::Update() {
    if (ownRequests_) ownRequests_->Pump();
}

void KeloAdsManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
    {
        std::lock_guard lock(life_->mutex);
        life_->owner = nullptr;
    }
    if (requestsInFlight_ && requestId_) requestsInFlight_->Cancel(requestId_);
    requestId_ = 0;
    if (bannerInstance) bannerInstance->Destroy();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) DropHeld(f);
}

void KeloAdsManager::PostToMain(std::function<void()> fn) {
    std::shared_ptr<Life> life = life_;
    auto guarded = [life, fn = std::move(fn)] {
        if (life->owner) fn();
    };
    if (dispatcher_) dispatcher_->Enqueue(std::move(guarded));
    else platform::MainThreadDispatcher::Post(std::move(guarded));
}

engine::WebRequests& KeloAdsManager::Requests() {
    if (engine::WebRequestSystem* system = engine::WebRequestSystem::Current()) return system->requests();
    if (!ownRequests_) ownRequests_ = std::make_unique<engine::WebRequests>();
    return *ownRequests_;
}

platform::IAdNetwork& KeloAdsManager::network() {
    if (!network_) {
        platform::LocalAdNetwork::Settings s = Config().localNetwork;
        s.autoClose = s.autoClose || (Config().autoCloseHeadless && engine::Application::isHeadless());
        network_ = std::make_shared<platform::LocalAdNetwork>(s);
    }
    return *network_;
}

platform::IConsentPlatform& KeloAdsManager::consent() {
    if (!consent_) consent_ = std::make_shared<platform::LocalConsentPlatform>();
    return *consent_;
}

platform::IShareSheet& KeloAdsManager::shareSheet() {
    if (!shareSheet_) shareSheet_ = std::make_shared<platform::ClipboardShareSheet>();
    return *shareSheet_;
}

// ---------------------------------------------------------------------------------------------------
// Start-up and the ads-server exchange

void KeloAdsManager::Initialize(bool IsConsentCanceled, Action callbackFinish) {
    if (initializeCalled) {
        engine::Log::Warning("Kelo-Ads Initialize called again; the settings start-up runs once per run");
        if (callbackFinish) callbackFinish();
        return;
    }
    initializeCalled = true;
    SharedPrefs sharedPrefs = Utility::GetSharedPreferences();
    LoadCacheSettings(sharedPrefs);
    RegisterLauncher(sharedPrefs);
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error("Kelo-Ads the manager's object is inactive; no ads server request, the cached settings serve");
        SettleWithoutAnswer();
        if (callbackFinish) callbackFinish();
        return;
    }
    StartCoroutine(ConnectToKeloServer(std::move(sharedPrefs), std::move(callbackFinish)));
}

std::string KeloAdsManager::RequestUrl(const SharedPrefs& sharedPrefs) const {
    std::string endpoint = Config().adsServer;
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    std::string url = endpoint + "/web_services/RequestInfo.aspx?package=" + engine::UrlEncode(engine::Application::identifier());
    const std::string country = Utility::GetSharedValue(sharedPrefs, "country_code", std::string("not_setted"));
    if (EqualsIgnoreCase(country, "not_setted")) url += "&getcountry=Y";
    else url += "&countrycode=" + engine::UrlEncode(country);
    return url;
}

bool KeloAdsManager::IsAcceptedAnswer(const std::string& body) {
    return body.size() >= 5 && body.compare(0, 3, "257") == 0;
}

// The work is done by plain functions and the awaited condition captures a plain pointer: g++ 12
// destroys the temporaries of a co_await operand twice, which a captured shared_ptr does not survive.
engine::Routine KeloAdsManager::ConnectToKeloServer(SharedPrefs sharedPrefs, Action callbackFinish) {
    std::shared_ptr<ServerExchange> exchange = SendServerRequest(sharedPrefs);
    const ServerExchange* pending = exchange.get(); // kept alive by `exchange` for the whole routine
    if (pending) co_await engine::WaitUntil([pending] { return pending->done; });
    ReadServerAnswer(sharedPrefs, exchange.get());
    if (!requestCompleted) SettleWithoutAnswer();
    settingsSettled = true;
    if (callbackFinish) callbackFinish();
}

std::shared_ptr<KeloAdsManager::ServerExchange> KeloAdsManager::SendServerRequest(const SharedPrefs& sharedPrefs) {
    engine::Log::Info("Connecting to Ads Server");
    const AdsConfig& config = Config();
    if (config.adsServer.empty()) {
        engine::Log::Info("Connecting to Ads Server: no ads server is set; the cached settings serve");
        return nullptr;
    }
    const std::string url = RequestUrl(sharedPrefs);
    engine::Log::Info("Connecting to Ads Server url: " + url);
    AdsRunLog::ServerRequested();
    auto exchange = std::make_shared<ServerExchange>();
    engine::WebRequestOptions options;
    options.timeoutSeconds = config.requestTimeoutSeconds > 0 ? config.requestTimeoutSeconds : 4;
    options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, options.timeoutSeconds);
    options.maxBytes = config.maxAnswerBytes;
    engine::WebRequests& requests = Requests();
    requestsInFlight_ = &requests;
    requestId_ = requests.Get(url, options, [exchange](const engine::WebResponse& r) {
        exchange->response = r;
        exchange->done = true;
    });
    return exchange;
}

void KeloAdsManager::ReadServerAnswer(const SharedPrefs& sharedPrefs, const ServerExchange* exchange) {
    requestId_ = 0;
    requestsInFlight_ = nullptr;
    if (!exchange) return;
    const engine::WebResponse& r = exchange->response;
    if (!r.ok) {
        // Offline or a server fault is ordinary; the launch goes on with what the cache holds.
        engine::Log::Warning("Connecting to Ads Server failed: " +
                             (r.error.empty() ? "status " + std::to_string(r.status) : r.error) +
                             "; the cached settings serve");
        return;
    }
    engine::Log::Info("Connecting to Ads Server: " + ForLog(r.text));
    AdsRunLog::ServerAnswered(IsAcceptedAnswer(r.text));
    if (!IsAcceptedAnswer(r.text)) {
        engine::Log::Warning("Connecting to Ads Server: the answer was not accepted; the cached settings serve");
        return;
    }
    engine::Log::Info("Connecting to Ads Server -> Connection succeeded");
    LoadRemoteConfig(sharedPrefs, r.text);
}

void KeloAdsManager::LoadRemoteConfig(const SharedPrefs& sharedPrefs, const std::string& buffer) {
    Utility::EditObject editor = Utility::BeginSetValue(sharedPrefs);
    const std::vector<std::string> lines = Split(buffer, '#');
    const std::int64_t n = static_cast<std::int64_t>(lines.size());

    // First pass: the country and one switch, wherever they stand.
    try {
        for (std::int64_t i = 0; i < n; ++i) {
            const std::string& line = lines[static_cast<size_t>(i)];
            if (line.empty()) continue;
            if (IsValue(line, "IPCOUNTRY")) {
                const std::string& code = Token(lines, i + 1, "IPCOUNTRY");
                Utility::SetSharedValue(editor, "country_code", code.size() <= 2 ? code : std::string("none"));
                ++i;
            } else if (IsValue(line, "p2_chartboost")) {
                p2Chartboost = IntToken(lines, i + 1, "p2_chartboost");
                Utility::SetSharedValue(editor, "p2_chartboost", p2Chartboost);
                ++i;
            }
        }
    } catch (const ParseFault& f) {
        LogFault("first", f);
    }

    // Second pass: every check in this order on the token at b; a check that matches leaves b on its
    // last value, which the later checks of the same step then look at.
    auto list = [&](std::int64_t& b, std::string_view keyword, std::string& field, const char* key) {
        const int count = IntToken(lines, b + 1, keyword);
        if (b + 1 + std::max(count, 0) >= n)
            throw ParseFault{"\"" + std::string(keyword) + "\" lists more names than the answer holds", b};
        int index = static_cast<int>(b + 1);
        field = LoadCad(count, lines, index);
        b = index;
        Utility::SetSharedValue(editor, key, field);
    };
    try {
        for (std::int64_t b = 0; b < n; ++b) {
            if (lines[static_cast<size_t>(b)].empty()) continue;
            auto at = [&]() -> const std::string& { return lines[static_cast<size_t>(b)]; };
            if (IsValue(at(), "SETPROP")) {
                const std::string& key = Token(lines, b + 1, "SETPROP");
                const int value = IntToken(lines, b + 2, "SETPROP");
                Utility::SetSharedValue(editor, key, value);
                if (int KeloSettings::*field = SetPropField(ToLower(key))) this->*field = value;
                b += 2;
            }
            if (IsValue(at(), "SETSTRINGPROP")) {
                const std::string& key = Token(lines, b + 1, "SETSTRINGPROP");
                const std::string& text = Token(lines, b + 2, "SETSTRINGPROP");
                Utility::SetSharedValue(editor, key, text);
                if (std::string KeloSettings::*field = SetStringPropField(ToLower(key))) this->*field = text;
                b += 2;
            }
            if (IsValue(at(), "P1")) {
                useP1 = LoadPValue(editor, "use_p1", useP1, IntToken(lines, b + 1, "P1"), [this] { InitP1(); });
                b += 1;
            }
            if (IsValue(at(), "P2")) {
                useP2 = LoadPValue(editor, "use_p2", useP2, IntToken(lines, b + 1, "P2"), [this] { InitP2(); });
                b += 1;
            }
            if (IsValue(at(), "P3")) {
                useP3 = LoadPValue(editor, "use_p3", useP3, IntToken(lines, b + 1, "P3"), [this] { InitP3(); });
                b += 1;
            }
            if (IsValue(at(), "dip")) list(b, "dip", fullScreenAdsDisplayPriority, "diplay_interstitial_priority");
            if (IsValue(at(), "dipwifi")) {
                list(b, "dipwifi", fullScreenAdsDisplayPriorityWiFi, "diplay_interstitial_priority_wifi");
                dipWifiReceived = true;
            }
            if (IsValue(at(), "dip_moregames")) list(b, "dip_moregames", dipMoreGames, "dip_moregames");
            if (IsValue(at(), "dip_timer")) list(b, "dip_timer", dipTimer, "dip_timer");
            if (IsValue(at(), "dip_loaded")) list(b, "dip_loaded", dipLoaded, "dip_loaded");
            if (IsValue(at(), "dip_ingame")) list(b, "dip_ingame", dipInGame, "dip_ingame");
            if (IsValue(at(), "dip_exit")) list(b, "dip_exit", dipExit, "dip_exit");
            if (IsValue(at(), "dip_getcoins")) list(b, "dip_getcoins", dipGetCoins, "dip_getcoins");
            if (IsValue(at(), "drp")) list(b, "drp", drp, "display_rewarded_priority");
            if (IsValue(at(), "rewardhours")) {
                Utility::SetSharedValue(editor, "NR_repeatHours", IntToken(lines, b + 1, "rewardhours"));
                b += 1;
            }
            if (IsValue(at(), "crosspromotion")) {
                const int count = IntToken(lines, b + 1, "crosspromotion");
                const std::int64_t values = 2 * static_cast<std::int64_t>(std::max(count, 0));
                if (b + 1 + values >= n)
                    throw ParseFault{"\"crosspromotion\" lists more games than the answer holds", b};
                std::string text = std::to_string(count) + "#";
                for (std::int64_t k = 0; k < values; ++k) text += lines[static_cast<size_t>(b + 2 + k)] + "#";
                b += 1 + values;
                crossPromotionString = std::move(text);
                Utility::SetSharedValue(editor, "cross_promotion_string", crossPromotionString);
            }
        }
    } catch (const ParseFault& f) {
        LogFault("second", f);
    }

    requestCompleted = true;
    if (!dipWifiReceived) {
        fullScreenAdsDisplayPriorityWiFi = fullScreenAdsDisplayPriority;
        Utility::SetSharedValue(editor, "diplay_interstitial_priority_wifi", fullScreenAdsDisplayPriorityWiFi);
        dipWifiReceived = true;
    }
    adsPriority = Names(isConnectedToWiFi == 1 ? fullScreenAdsDisplayPriorityWiFi : fullScreenAdsDisplayPriority);
    adsPriorityMoreGames = Names(fullScreenAdsDisplayPriorityOnMoreGames);
    SetCrossPromotion();
    adsServerRequestCompleted = 1;
    Utility::SetSharedValue(editor, "remote_config_result", 1);
    Utility::SetSharedValue(editor, "remote_config_success", 1);
    Utility::EndSetValue(editor);
}

int KeloAdsManager::LoadPValue(const Utility::EditObject& editor, const std::string& key, int currentValue,
                               int newValue, const Action& callback) {
    if (currentValue != -1) return currentValue; // drawn at an earlier start; it lives in the cache
    int ms = DrawClockMilliseconds
                 ? DrawClockMilliseconds()
                 : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count() %
                                    1000);
    const int r = ((ms % 100) + 100) % 100;
    if (newValue >= r) {
        Utility::SetSharedValue(editor, key, 0);
        return 0;
    }
    Utility::SetSharedValue(editor, key, 1);
    if (callback) callback();
    return 1;
}

std::string KeloAdsManager::LoadCad(int value, const std::vector<std::string>& lines, int& index) {
    std::string names;
    for (int k = 0; k < value && static_cast<size_t>(index) + 1 < lines.size(); ++k) {
        ++index;
        names += lines[static_cast<size_t>(index)] + "#";
    }
    return names;
}

bool KeloAdsManager::IsValue(std::string_view line, std::string_view key) { return EqualsIgnoreCase(line, key); }

void KeloAdsManager::SetCrossPromotion() {
    if (crossPromotionString.empty() || crossPromotionEnabled != 1) return;
    const std::vector<std::string> fields = Split(crossPromotionString, '#');
    int count = 0;
    if (!ParseInt(fields[0], count)) {
        engine::Log::Warning("Kelo-Ads the cross-promotion list does not start with its length: \"" +
                             fields[0].substr(0, 40) + "\"");
        return;
    }
    for (std::int64_t k = 0; k < count; ++k) {
        const std::size_t link = static_cast<std::size_t>(2 * k + 1), picture = link + 1;
        if (picture >= fields.size()) {
            engine::Log::Warning("Kelo-Ads the cross-promotion list is shorter than it says");
            break;
        }
        // A game without a link or a picture is left out; the referrer alone is no link.
        if (fields[link].empty()) continue;
        crossPromotionManager.AddCrossPromotionAd(fields[link] + crossPromotionReferrer, fields[picture]);
    }
}

// Without an answer this run, the promoted games of the last answer (kept in the cache) still serve,
// so a known list is not lost offline.
void KeloAdsManager::SettleWithoutAnswer() {
    SetCrossPromotion();
    settingsSettled = true;
}

std::string KeloAdsManager::GetCrossPromotionAds() const {
    return adsServerRequestCompleted == 1 ? crossPromotionManager.GetCrossPromotionAds() : std::string();
}

// ---------------------------------------------------------------------------------------------------
// Settings store

void KeloAdsManager::LoadCacheSettings(const SharedPrefs& sharedPrefs) {
    for (const IntCacheKey& k : IntCacheKeys()) {
        const bool draw = k.field == &KeloSettings::useP1 || k.field == &KeloSettings::useP2 ||
                          k.field == &KeloSettings::useP3;
        int byDefault = draw ? -1 : this->*k.field;
        if (k.earlierKey) byDefault = Utility::GetSharedValue(sharedPrefs, k.earlierKey, byDefault);
        this->*k.field = Utility::GetSharedValue(sharedPrefs, k.key, byDefault);
    }
    for (const TextCacheKey& k : TextCacheKeys())
        this->*k.field = Utility::GetSharedValue(sharedPrefs, k.key, this->*k.field);
    SaveKeloSettings(sharedPrefs);
}

void KeloAdsManager::SaveKeloSettings(const SharedPrefs& sharedPrefs) {
    // Read by the app's own local-notification service.
    Utility::EditObject editor = Utility::BeginSetValue(sharedPrefs);
    Utility::SetSharedValue(editor, "game_notifications_min_time", gameNotificationsMinTime);
    Utility::SetSharedValue(editor, "game_notifications_repeat_time", gameNotificationsRepeatTime);
    Utility::SetSharedValue(editor, "game_notifications_max_repeats", gameNotificationsMaxRepeats);
    Utility::SetSharedValue(editor, "game_notifications_lastid", 0);
    Utility::SetSharedValue(editor, "game_notifications_active", gameNotificationsActive);
    Utility::EndSetValue(editor);
}

void KeloAdsManager::RegisterLauncher(const SharedPrefs& sharedPrefs) {
    launchCount = Saturate(static_cast<std::int64_t>(Utility::GetSharedValue(sharedPrefs, "launch_count", 0)) + 1);
    Utility::EditObject editor = Utility::BeginSetValue(sharedPrefs);
    Utility::SetSharedValue(editor, "launch_count", launchCount);
    Utility::EndSetValue(editor);
}

int KeloAdsManager::GetIntProperty(const std::string& key, int byDefault) {
    const int value = Utility::GetSharedValue(Utility::GetSharedPreferences(), key, byDefault);
    Log("GetIntProperty " + key + " = " + std::to_string(value));
    return value;
}

std::string KeloAdsManager::GetStringProperty(const std::string& key, const std::string& byDefault) {
    std::string value = Utility::GetSharedValue(Utility::GetSharedPreferences(), key, byDefault);
    Log("GetStringProperty " + key + " = " + value);
    return value;
}

std::string KeloAdsManager::GetCountry(const std::string& byDefault) {
    std::string code = Utility::GetSharedValue(Utility::GetSharedPreferences(), "country_code", std::string("not_setted"));
    return code == "not_setted" ? byDefault : code;
}

std::string KeloAdsManager::LanguageCode(std::string_view languageName) {
    static const std::pair<std::string_view, const char*> table[] = {
        {"Arabic", "ar"},     {"Chinese", "zh"},    {"Dutch", "nl"},   {"French", "fr"},  {"German", "de"},
        {"Hindi", "hi"},      {"Indonesian", "id"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"},
        {"Polish", "pl"},     {"Portuguese", "pt"}, {"Russian", "ru"}, {"Spanish", "es"}, {"Thai", "th"},
        {"Turkish", "tr"},
    };
    for (const auto& [name, code] : table)
        if (name == languageName) return code;
    return "en";
}

std::string KeloAdsManager::GetDeviceLanguage() const {
    return LanguageCode(platform::DesktopAppPlatform::Shared()->DeviceLanguage());
}

std::string KeloAdsManager::getVersion() const { return "Version: " + std::string(engine::Application::version()); }

void KeloAdsManager::getKelovalues(const std::string& key, const std::string& s) {
    engine::Log::Error("Kelo-Ads getKelovalues is not implemented");
}

void KeloAdsManager::SetAdMobCodeIndex(int value) { engine::Log::Error("Kelo-Ads SetAdMobCodeIndex is not implemented"); }

// ---------------------------------------------------------------------------------------------------
// Ad network start-up

void KeloAdsManager::updateConsentInformation() { InitializeAdService(); }

void KeloAdsManager::InitializeAdService() {
    // Continuations come back through the main-thread dispatcher that Awake made sure of.
    platform::ConsentRequestParameters request;
    if (Config().developmentBuild) {
        request.debugSettings.geography = platform::DebugGeography::EEA;
        request.debugSettings.testDeviceHashedIds = testDeviceIds;
    }
    std::shared_ptr<Life> life = life_;
    consent().Update(request, [life](const std::optional<platform::ConsentError>& error) {
        WithOwner(life, [&](KeloAdsManager& m) { m.OnConsentUpdated(error); });
    });
}

void KeloAdsManager::OnConsentUpdated(const std::optional<platform::ConsentError>& error) {
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    if (consent().CanRequestAds()) {
        PostToMain([this] { InitializeAdmob(); });
        return;
    }
    std::shared_ptr<Life> life = life_;
    consent().LoadAndShowConsentFormIfRequired([life](const std::optional<platform::ConsentError>& formError) {
        WithOwner(life, [&](KeloAdsManager& m) {
            if (formError) {
                engine::Log::Error(formError->message);
                return;
            }
            if (m.consent().CanRequestAds()) m.PostToMain([&m] { m.InitializeAdmob(); });
        });
    });
}

bool KeloAdsManager::isConsentAccepted() { return consent().CanRequestAds(); }

void KeloAdsManager::resetConsent() { consent().Reset(); }

void KeloAdsManager::InitializeAdmob() {
    Log("Start Initialize Admob");
    network().SetRequestConfiguration(platform::RequestConfiguration{testDeviceIds});
    isFinishLoadAds = false;
    std::shared_ptr<Life> life = life_;
    network().Initialize([life](const std::vector<platform::AdapterStatus>& statuses) {
        WithOwner(life, [&](KeloAdsManager& m) {
            for (const platform::AdapterStatus& s : statuses)
                Log("Initialize sdk " + s.name + " result " + platform::AdapterStateName(s.state) + ".");
            Log("End Initialize Admob");
            m.PostToMain([&m] {
                m.SetupBanner();
                m.SetupInterstitial();
                m.SetupRewardAd();
                m.SetupInterstitialRewardAd();
                m.isFinishLoadAds = true;
                AdsRunLog::AdNetworkStarted();
            });
        });
    });
}

// ---------------------------------------------------------------------------------------------------
// Loading

void KeloAdsManager::SetupBanner() {
    engine::Log::Info("Start load banner " + bannerId);
    // A second start-up replaces the banner rather than stacking another on the screen.
    if (bannerInstance) bannerInstance->Destroy();
    const platform::AdSize size =
        platform::AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width(), engine::Screen::height());
    bannerInstance = network().CreateBannerView(bannerId, size, platform::AdPosition::Top);
    if (!bannerInstance) return;
    bannerInstance->SetOnBannerAdLoaded([id = bannerId] { engine::Log::Info("Banner Loaded " + id); });
    bannerInstance->SetOnBannerAdLoadFailed(
        [](const platform::AdError& e) { engine::Log::Warning("Cannot load banner: " + e.message); });
    bannerInstance->LoadAd(CreateAdRequest());
}

void KeloAdsManager::DropHeld(AdFormat format) {
    std::shared_ptr<platform::IFullScreenAd> old;
    {
        std::lock_guard lock(adsMutex_);
        if (format == AdFormat::Interstitial) old = std::move(interstitialInstance);
        else if (format == AdFormat::Rewarded) old = std::move(rewardedInstance);
        else if (format == AdFormat::RewardedInterstitial) old = std::move(interstitialRewardInstance);
    }
    if (old) old->Destroy();
}

void KeloAdsManager::LoadFullScreen(AdFormat format, const std::string& adUnitId) {
    std::shared_ptr<Life> life = life_;
    network().Load(format, adUnitId, CreateAdRequest(),
                   [life, format](std::shared_ptr<platform::IFullScreenAd> ad, const platform::AdError* error) {
                       WithOwner(life, [&](KeloAdsManager& m) { m.OnFullScreenLoaded(format, std::move(ad), error); });
                   });
}

void KeloAdsManager::SetupInterstitial() {
    DropHeld(AdFormat::Interstitial);
    engine::Log::Info("Start load interstitial " + interstitialId);
    LoadFullScreen(AdFormat::Interstitial, interstitialId);
}

void KeloAdsManager::SetupRewardAd() {
    DropHeld(AdFormat::Rewarded);
    Log("Start load video reward " + videoRewardId);
    LoadFullScreen(AdFormat::Rewarded, videoRewardId);
}

void KeloAdsManager::SetupInterstitialRewardAd() {
    if (interstitialRewardId.empty()) return;
    DropHeld(AdFormat::RewardedInterstitial);
    Log("Start load interstitial reward " + interstitialRewardId);
    LoadFullScreen(AdFormat::RewardedInterstitial, interstitialRewardId);
}

void KeloAdsManager::Setup(AdFormat format) {
    if (format == AdFormat::Interstitial) SetupInterstitial();
    else if (format == AdFormat::Rewarded) SetupRewardAd();
    else if (format == AdFormat::RewardedInterstitial) SetupInterstitialRewardAd();
}

std::atomic<int>& KeloAdsManager::Retries(AdFormat format) {
    if (format == AdFormat::Rewarded) return rewardRetries;
    if (format == AdFormat::RewardedInterstitial) return interstitialRewardRetries;
    return interstitialRetries;
}

bool* KeloAdsManager::ReloadFlag(AdFormat format) {
    if (format == AdFormat::Interstitial) return &reloadInterstitialRoutine;
    if (format == AdFormat::Rewarded) return &reloadRewardRoutine;
    if (format == AdFormat::RewardedInterstitial) return &reloadInterstitialRewardRoutine;
    return nullptr;
}

// On the network's thread, under the life lock.
void KeloAdsManager::OnFullScreenLoaded(AdFormat format, std::shared_ptr<platform::IFullScreenAd> ad,
                                        const platform::AdError* error) {
    if (error || !ad) {
        ++Retries(format);
        PostToMain([this, format] { Reload(format); });
        const std::string message = error ? error->message : "no ad";
        engine::Log::Error((format == AdFormat::Interstitial ? "Cannot load interstitial: " : "Cannot load video reaward: ") +
                           message);
        return;
    }
    Retries(format) = 0;
    std::shared_ptr<Life> life = life_;
    ad->SetOnAdFullScreenContentClosed(
        [life, format] { WithOwner(life, [&](KeloAdsManager& m) { m.OnFullScreenClosed(format); }); });
    std::lock_guard lock(adsMutex_);
    if (format == AdFormat::Interstitial) interstitialInstance = std::move(ad);
    else if (format == AdFormat::Rewarded) rewardedInstance = std::move(ad);
    else interstitialRewardInstance = std::move(ad);
}

// On the network's thread, under the life lock.
void KeloAdsManager::OnFullScreenClosed(AdFormat format) {
    if (format == AdFormat::Interstitial) NotifyEvent(currentAdEvent.load());
    Setup(format);
}

void KeloAdsManager::ReloadInterstitial() { Reload(AdFormat::Interstitial); }
void KeloAdsManager::ReloadVideoReward() { Reload(AdFormat::Rewarded); }
void KeloAdsManager::ReloadInterstitialReward() { Reload(AdFormat::RewardedInterstitial); }

void KeloAdsManager::Reload(AdFormat format) {
    bool* running = ReloadFlag(format);
    if (!running || *running) return;
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error("Kelo-Ads the manager's object is inactive; no reload of the " +
                           std::string(platform::AdFormatName(format)));
        return;
    }
    *running = true;
    StartCoroutine(ReloadRoutine(format));
}

engine::Routine KeloAdsManager::ReloadRoutine(AdFormat format) {
    // A failure is counted before the reload starts, so every reload after a failed load waits 120 s.
    const float wait = WAIT_RELOAD_AD_TIME * static_cast<float>(std::min(Retries(format).load(), 1) + 1);
    co_await engine::WaitForSecondsRealtime(wait);
    *ReloadFlag(format) = false;
    if (!HeldAd(format)) Setup(format);
}

std::shared_ptr<platform::IFullScreenAd> KeloAdsManager::HeldAd(AdFormat format) const {
    std::lock_guard lock(adsMutex_);
    if (format == AdFormat::Interstitial) return interstitialInstance;
    if (format == AdFormat::Rewarded) return rewardedInstance;
    if (format == AdFormat::RewardedInterstitial) return interstitialRewardInstance;
    return nullptr;
}

std::shared_ptr<platform::IFullScreenAd> KeloAdsManager::ShowableAd(AdFormat format) const {
    std::shared_ptr<platform::IFullScreenAd> ad = HeldAd(format);
    return ad && ad->CanShowAd() ? ad : nullptr;
}

bool KeloAdsManager::CanShowInterstitial() const { return ShowableAd(AdFormat::Interstitial) != nullptr; }
bool KeloAdsManager::CanShowVideoReward() const { return ShowableAd(AdFormat::Rewarded) != nullptr; }
bool KeloAdsManager::CanShowInterstitialReward() const {
    return ShowableAd(AdFormat::RewardedInterstitial) != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Moments

void KeloAdsManager::OnLoaded() {
    if (loadedRoutine) return;
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error("Kelo-Ads the manager's object is inactive; the launch is reported without an ad");
        NotifyEvent(EventType::ON_LOADED);
        return;
    }
    loadedRoutine = true;
    StartCoroutine(WaitToInitializeAds());
}

// Bounded: when consent never allows ads or the network never reports its start, the launch goes on
// without it.
engine::Routine KeloAdsManager::WaitToInitializeAds() {
    const double startupWait = engine::Time::unscaledTime();
    while (!isFinishLoadAds && engine::Time::unscaledTime() - startupWait < Config().launchStartupWaitSeconds)
        co_await engine::NextFrame();
    const bool started = isFinishLoadAds;
    if (!started) engine::Log::Warning("Kelo-Ads the ad network has not started; the launch decision is made without it");
    if (adsOnLaunchShowed) {
        NotifyEvent(EventType::ON_LOADED);
        loadedRoutine = false;
        co_return;
    }
    const double loadWait = engine::Time::unscaledTime();
    while (started && !CanShowInterstitial() && engine::Time::unscaledTime() - loadWait < 30)
        co_await engine::NextFrame();
    ShowAdsOnLaunch();
    adsOnLaunchShowed = 1;
    AdsRunLog::LaunchDecided();
    loadedRoutine = false;
}

void KeloAdsManager::ShowAdsOnLaunch() {
    engine::Log::Info("ShowAdsOnLaunch - _showInterstitialOnFirstLaunch: " + std::to_string(showInterstitialOnFirstLaunch) +
                      " _launchCount: " + std::to_string(launchCount));
    if (showInterstitialOnFirstLaunch != 1 && launchCount <= 1) {
        // No ad greets a first start; the next start may have one.
        showInterstitialOnFirstLaunch = 1;
        Utility::EditObject editor = Utility::BeginSetValue(Utility::GetSharedPreferences());
        Utility::SetSharedValue(editor, "show_interstitial_on_first", 1);
        Utility::EndSetValue(editor);
        NotifyEvent(EventType::ON_LOADED);
    } else if (adEnabledOnLaunch == 1) {
        ShowInterstitial(EventType::ON_LOADED);
    } else {
        NotifyEvent(EventType::ON_LOADED);
    }
}

void KeloAdsManager::LogRepeatSettings() {
    Log("adRepeatPlay: " + std::to_string(adRepeatPlay) + " adRepeatWin: " + std::to_string(adRepeatWin) +
        " adRepeatDie: " + std::to_string(adRepeatDie) + " adRepeatByTime: " + std::to_string(adRepeatByTime));
}

void KeloAdsManager::OnWin(int world, int level) {
    Log("onWin Called");
    LogRepeatSettings();
    if (adsEnabled == 1) {
        ++countOnWin;
        if (adRepeatPlay != 0 && (countOnDie + countOnWin) % adRepeatPlay == 0) return ShowInterstitial(EventType::ON_WIN);
        if (adRepeatWin != 0 && countOnWin % adRepeatWin == 0) return ShowInterstitial(EventType::ON_WIN);
    }
    NotifyEvent(EventType::ON_WIN);
}

void KeloAdsManager::OnDie(int world, int level) {
    Log("OnDie Called");
    LogRepeatSettings();
    if (adsEnabled == 1) {
        ++countOnDie;
        if (adRepeatPlay != 0 && (countOnWin + countOnDie) % adRepeatPlay == 0) return ShowInterstitial(EventType::ON_DIE);
        if (adRepeatDie != 0 && countOnDie % adRepeatDie == 0) return ShowInterstitial(EventType::ON_DIE);
    }
    NotifyEvent(EventType::ON_DIE);
}

void KeloAdsManager::OnApplicationExit() {
    adShowingOnExit = 1;
    if (adOnExit == 1) ShowInterstitial(EventType::ON_EXIT);
    else NotifyEvent(EventType::ON_EXIT);
}

// ---------------------------------------------------------------------------------------------------
// Showing

void KeloAdsManager::ShowInterstitial(EventType eventType) {
    currentAdEvent = eventType;
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::Interstitial)) {
        showedInterstitial = true;
        AdsRunLog::InterstitialShown(eventType);
        ad->Show();
        return; // reported when it closes
    }
    NotifyEvent(eventType);
}

void KeloAdsManager::ShowVideoReward(BoolAction resultCallback) {
    completedVideo = false;
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::Rewarded)) {
        rewardedInstanceCallback = std::move(resultCallback);
        std::shared_ptr<Life> life = life_;
        ad->Show([life](const platform::Reward&) {
            WithOwner(life, [](KeloAdsManager& m) {
                m.PostToMain([&m] {
                    m.completedVideo = true;
                    if (m.rewardedInstanceCallback) m.rewardedInstanceCallback(true);
                    m.currentAdEvent = EventType::ON_REWARDED;
                    m.NotifyEvent(EventType::ON_REWARDED);
                });
            });
        });
        return;
    }
    if (resultCallback) resultCallback(false);
    currentAdEvent = EventType::ON_REWARDED;
    NotifyEvent(EventType::ON_REWARDED);
}

void KeloAdsManager::ShowInterstitialReward(BoolAction callback) {
    completedRewardInterstitial = false;
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::RewardedInterstitial)) {
        interstitialRewardedInstanceCallback = std::move(callback);
        std::shared_ptr<Life> life = life_;
        ad->Show([life](const platform::Reward&) {
            WithOwner(life, [](KeloAdsManager& m) {
                m.PostToMain([&m] {
                    m.completedRewardInterstitial = true;
                    if (m.interstitialRewardedInstanceCallback) m.interstitialRewardedInstanceCallback(true);
                    m.currentAdEvent = EventType::ON_REWARDINTERSTITIAL;
                    m.NotifyEvent(EventType::ON_REWARDINTERSTITIAL);
                });
            });
        });
        return;
    }
    if (callback) callback(false);
    currentAdEvent = EventType::ON_REWARDINTERSTITIAL;
    NotifyEvent(EventType::ON_REWARDINTERSTITIAL);
}

// ---------------------------------------------------------------------------------------------------
// Banner and the ads switch

void KeloAdsManager::ShowBanner() {
    if (adsEnabled != 1) return;
    if (canShowBanner == 1 && showBanner == 1) {
        showingBanner = 1;
        if (bannerInstance) bannerInstance->Show();
    } else {
        showingBanner = 0;
        if (bannerInstance) bannerInstance->Hide();
    }
}

void KeloAdsManager::HideBanner() {
    if (bannerInstance) bannerInstance->Hide();
}

void KeloAdsManager::EnterInGame() {
    if (showBannerInGame == 1) return;
    HideBanner();
    canShowBanner = 0;
}

void KeloAdsManager::ExitInGame() {
    if (showBannerInGame == 1) return;
    canShowBanner = 1;
    ShowBanner();
}

void KeloAdsManager::SetAdsEnabled(bool value) {
    if (value) ShowBanner();
    else HideBanner();
    adsEnabled = value ? 1 : -1;
}

void KeloAdsManager::NotifyEvent(EventType eventType) {
    PostToMain([this, eventType] { RaiseFor(eventType); });
}

void KeloAdsManager::RaiseFor(EventType eventType) {
    Log(std::string("NotifyEvent - ") + EventTypeName(eventType));
    auto raise = [](ResultEvent& event, bool& flag) {
        const bool value = flag;
        flag = false;
        event.Raise(value);
    };
    switch (eventType) {
    case EventType::ON_WIN: raise(onAdWinClosedResult, showedInterstitial); break;
    case EventType::ON_DIE: raise(onAdLoseClosedResult, showedInterstitial); break;
    case EventType::ON_LOADED: raise(onAdLoadClosedResult, showedInterstitial); break;
    case EventType::ON_EXIT: raise(onAdExitClosedResult, showedInterstitial); break;
    case EventType::ON_REWARDED: raise(onAdRewardedClosedResult, completedVideo); break;
    case EventType::ON_REWARDINTERSTITIAL:
        raise(onAdRewardInterstitialClosedResult, completedRewardInterstitial);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Rating and sharing

int KeloAdsManager::IsRateAvailable() {
    if (rateEnabled == 0) {
        Log("IsRateAvailable() - FALSE");
        return 0;
    }
    rateCounter = Saturate(static_cast<std::int64_t>(rateCounter) + 1);
    {
        Utility::EditObject editor = Utility::BeginSetValue(Utility::GetSharedPreferences());
        Utility::SetSharedValue(editor, "rate_counter", rateCounter);
        Utility::EndSetValue(editor);
    }
    Log("IsRateAvailable()");
    Log("IsRateAvailable() - _rateEnabled: " + std::to_string(rateEnabled) + " ");
    Log("IsRateAvailable() - _alreadyRated: " + std::to_string(alreadyRated) + " ");
    Log("IsRateAvailable() - _shouldRepeatRate: " + std::to_string(shouldRepeatRate) + " ");
    Log("IsRateAvailable() - _rateSessionRepeats: " + std::to_string(rateSessionRepeats) + " ");
    Log("IsRateAvailable() - _rateCounter: " + std::to_string(rateCounter) + " ");
    Log("IsRateAvailable() - _rateSessionFrequency: " + std::to_string(rateSessionFrequency) + " ");
    Log("IsRateAvailable() - _ratedThisSessionCounter: " + std::to_string(ratedThisSessionCounter) + " ");
    Log("IsRateAvailable() - _firstRate: " + std::to_string(firstRate) + " ");
    if (rateCounter == firstRate) {
        ++ratedThisSessionCounter;
        return rateEnabled;
    }
    const std::int64_t sinceFirst = static_cast<std::int64_t>(rateCounter) - firstRate;
    if (rateCounter > firstRate && (alreadyRated != 1 || shouldRepeatRate != 0) && rateSessionFrequency != 0 &&
        sinceFirst % rateSessionFrequency == 0 && ratedThisSessionCounter < rateSessionRepeats) {
        Log("IsRateAvailable() - TRUE");
        ++ratedThisSessionCounter;
        return rateEnabled;
    }
    Log("IsRateAvailable() - FALSE");
    return 0;
}

void KeloAdsManager::Share(const std::string& subject, const std::string& message, const std::string& url) {
    shareSheet().Share(subject, message, url, [](platform::IShareSheet::ShareResult result, const std::string& app) {
        Log(std::string("Share result: ") + platform::IShareSheet::ResultName(result) + ", selected app: " + app);
    });
}

} // namespace Marlo::KeloAds
