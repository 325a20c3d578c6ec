/*
 * Fetches settings from the ads server and merges them into the settings record and the shared
 * preferences. SendServerRequest starts the download and hands out a Pending that the network
 * callback fills; ReadServerAnswer takes it later, checks the answer and has LoadRemoteConfig
 * parse its "#"-separated tokens. LoadCacheSettings belongs before that step, since it overwrites
 * the record with cached values and brings back earlier P1 to P3 draws, which an answer must not
 * repeat. Without an accepted answer the record keeps what it held.
 */
#include "ads/KeloServerExchange.h"

#include "ads/AdsConfig.h"
#include "ads/AdsRunLog.h"
#include "ads/KeloAdsManager.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/net/UrlEncode.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>

namespace Marlo::KeloAds {

namespace {

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Every "#" starts a new token; empty tokens keep their place.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            // The remainder is added even when empty, so the result has at least one element:
            // "a##b#" gives "a", "", "b", "". SetCrossPromotion relies on this when it reads the
            // first field.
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
    // Blank text and a lone sign end up here; `out` is written only on success.
    if (b == e) return false;
    std::int64_t v = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        // The limit is one above INT_MAX so that -2147483648 can still pass; the range check below
        // then rejects +2147483648. Stopping here also keeps a long row of digits from overflowing
        // the 64-bit sum.
        if (v > static_cast<std::int64_t>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Turns a stored list such as "a#b#" into its names; the empty token after the last "#" is
// dropped.
std::vector<std::string> Names(const std::string& list) {
    std::vector<std::string> names;
    for (std::string& n : Split(list, '#'))
        if (!n.empty()) names.push_back(std::move(n));
    return names;
}

// A fault in the server's answer: where, and why.
struct ParseFault {
    std::string why;
    // Index of the token in the split answer; it may lie past the last one.
    std::int64_t at;
};

// Bounds-checked access for the parser. The reference points into `lines` and is valid only as
// long as that vector is unchanged.
const std::string& Token(const std::vector<std::string>& lines, std::int64_t i, std::string_view keyword) {
    if (i < 0 || i >= static_cast<std::int64_t>(lines.size()))
        throw ParseFault{"\"" + std::string(keyword) + "\" runs past the end of the answer", i};
    return lines[static_cast<size_t>(i)];
}

// Throws on a missing or malformed number, so callers that read it before storing leave their
// setting untouched. The message quotes at most 40 characters of the token.
int IntToken(const std::vector<std::string>& lines, std::int64_t i, std::string_view keyword) {
    const std::string& t = Token(lines, i, keyword);
    int v = 0;
    if (!ParseInt(t, v))
        throw ParseFault{"\"" + std::string(keyword) + "\" expects a decimal integer, not \"" + t.substr(0, 40) + "\"",
                         i};
    return v;
}

// Only the remaining tokens of the pass are lost; settings taken before the fault stay in force.
void LogFault(const char* pass, const ParseFault& f) {
    engine::Log::Warning(std::string("Kelo-Ads answer of the ads server: ") + f.why + " (token " +
                         std::to_string(f.at) + "); the rest of the " + pass + " pass is left out");
}

// Long answers are logged in part: the log is for people.
std::string ForLog(const std::string& body) {
    constexpr size_t kMax = 2048;
    if (body.size() <= kMax) return body;
    return body.substr(0, kMax) + "... (" + std::to_string(body.size()) + " characters)";
}

} // namespace

// Returns null when no server is configured, which ReadServerAnswer accepts. Otherwise the caller
// and the callback share ownership of the Pending, so the callback can still write to it after the
// caller has let go, and it never touches this object.
std::shared_ptr<KeloServerExchange::Pending> KeloServerExchange::SendServerRequest(const SharedPrefs& sharedPrefs,
                                                                                   engine::WebRequests& requests) {
    engine::Log::Info("Connecting to Ads Server");
    const AdsConfig& config = AdsConfig::Current();
    if (config.adsServer.empty()) {
        engine::Log::Info("Connecting to Ads Server: no ads server is set; the cached settings serve");
        return nullptr;
    }
    const std::string url = RequestUrl(sharedPrefs);
    engine::Log::Info("Connecting to Ads Server url: " + url);
    AdsRunLog::ServerRequested();
    auto exchange = std::make_shared<Pending>();
    engine::WebRequestOptions options;
    options.timeoutSeconds = config.requestTimeoutSeconds > 0 ? config.requestTimeoutSeconds : 4;
    // Connecting is part of the whole request, so its limit may not exceed the total one.
    options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, options.timeoutSeconds);
    options.maxBytes = config.maxAnswerBytes;
    // Kept as a plain pointer for CancelRequest, so `requests` must live until ReadServerAnswer or
    // CancelRequest clears it.
    requestsInFlight_ = &requests;
    requestId_ = requests.Get(url, options, [exchange](const engine::WebResponse& r) {
        exchange->response = r;
        exchange->done = true;
    });
    return exchange;
}

// Forgets the request first, so that a later CancelRequest does nothing. `done` is not looked at
// here; the response is taken as it stands.
void KeloServerExchange::ReadServerAnswer(const SharedPrefs& sharedPrefs, const Pending* exchange) {
    requestId_ = 0;
    requestsInFlight_ = nullptr;
    if (!exchange) return;
    const engine::WebResponse& r = exchange->response;
    if (!r.ok) {
        // Offline or a server fault is ordinary; the launch goes on with what the cache holds.
        engine::Log::Warning(
            "Connecting to Ads Server failed: " + (r.error.empty() ? "status " + std::to_string(r.status) : r.error) +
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

// Can be called with no request running or twice in a row, since a null pointer or an id of 0
// means there is nothing to cancel.
void KeloServerExchange::CancelRequest() {
    if (requestsInFlight_ && requestId_) requestsInFlight_->Cancel(requestId_);
    requestsInFlight_ = nullptr;
    requestId_ = 0;
}

std::string KeloServerExchange::RequestUrl(const SharedPrefs& sharedPrefs) const {
    std::string endpoint = AdsConfig::Current().adsServer;
    while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
    std::string url =
        endpoint + "/web_services/RequestInfo.aspx?package=" + engine::UrlEncode(engine::Application::identifier());
    // Until a country is stored the server is asked to find it. Its IPCOUNTRY token is then saved
    // under this key, and the next request sends the code instead.
    const std::string country = Utility::GetSharedValue(sharedPrefs, "country_code", std::string("not_setted"));
    if (EqualsIgnoreCase(country, "not_setted"))
        url += "&getcountry=Y";
    else
        url += "&countrycode=" + engine::UrlEncode(country);
    return url;
}

// The answer must start with "257" and hold at least two more characters: "257#" is refused,
// "257#P" is accepted.
bool KeloServerExchange::IsAcceptedAnswer(const std::string& body) {
    return body.size() >= 5 && body.compare(0, 3, "257") == 0;
}

// Both passes write through one editor, closed at the end. Parse faults are caught within each
// pass, so a fault in the first does not stop the second, and the closing steps run either way.
void KeloServerExchange::LoadRemoteConfig(const SharedPrefs& sharedPrefs, const std::string& buffer) {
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
                // A code longer than two characters is stored as "none". That differs from
                // "not_setted", so later requests send it as the country instead of asking again.
                Utility::SetSharedValue(editor, "country_code", code.size() <= 2 ? code : std::string("none"));
                ++i;
            } else if (IsValue(line, "p2_chartboost")) {
                s_.p2Chartboost = IntToken(lines, i + 1, "p2_chartboost");
                Utility::SetSharedValue(editor, "p2_chartboost", s_.p2Chartboost);
                ++i;
            }
        }
    } catch (const ParseFault& f) {
        LogFault("first", f);
    }

    // Second pass: every check in this order on the token at b; a check that matches leaves b on its
    // last value, which the later checks of the same step then look at.
    auto list = [&](std::int64_t& b, std::string_view keyword, std::string& field, const char* key) {
        // On entry b is on the keyword, the count follows, and the last name is at b + 1 + count.
        // For "dip#2#A#B" with b = 0 that is token 3 of 4, so the list fits; the field becomes
        // "A#B#" and b moves to 3. A count of zero or less empties the field and leaves b on the
        // count.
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
            // Looks up the token afresh on each call because the checks move b. Each move follows
            // a bounds check, so b stays inside the answer. In "SETSTRINGPROP#a#P1#50" the text
            // "P1" is stored first and then matches the P1 check in the same step, so the order of
            // the checks matters.
            auto at = [&]() -> const std::string& { return lines[static_cast<size_t>(b)]; };
            if (IsValue(at(), "SETPROP")) {
                const std::string& key = Token(lines, b + 1, "SETPROP");
                // Both tokens are read before anything is stored, so a bad value leaves the key as
                // it was.
                const int value = IntToken(lines, b + 2, "SETPROP");
                Utility::SetSharedValue(editor, key, value);
                // The preferences get the key as sent, while the field lookup uses lower case. A
                // key without a field lives only in the preferences, where GetIntProperty can read
                // it.
                if (int KeloSettings::*field = KeloSettings::SetPropField(ToLower(key))) s_.*field = value;
                b += 2;
            }
            if (IsValue(at(), "SETSTRINGPROP")) {
                const std::string& key = Token(lines, b + 1, "SETSTRINGPROP");
                const std::string& text = Token(lines, b + 2, "SETSTRINGPROP");
                Utility::SetSharedValue(editor, key, text);
                if (std::string KeloSettings::*field = KeloSettings::SetStringPropField(ToLower(key))) s_.*field = text;
                b += 2;
            }
            if (IsValue(at(), "P1")) {
                // The number is parsed even when the draw was made earlier, so a malformed one
                // still ends the pass.
                s_.useP1 = LoadPValue(editor, "use_p1", s_.useP1, IntToken(lines, b + 1, "P1"), [this] { InitP1(); });
                b += 1;
            }
            if (IsValue(at(), "P2")) {
                s_.useP2 = LoadPValue(editor, "use_p2", s_.useP2, IntToken(lines, b + 1, "P2"), [this] { InitP2(); });
                b += 1;
            }
            if (IsValue(at(), "P3")) {
                s_.useP3 = LoadPValue(editor, "use_p3", s_.useP3, IntToken(lines, b + 1, "P3"), [this] { InitP3(); });
                b += 1;
            }
            if (IsValue(at(), "dip")) list(b, "dip", s_.fullScreenAdsDisplayPriority, "diplay_interstitial_priority");
            if (IsValue(at(), "dipwifi")) {
                list(b, "dipwifi", s_.fullScreenAdsDisplayPriorityWiFi, "diplay_interstitial_priority_wifi");
                // Keeps the fallback after the passes from replacing this list with the general
                // one.
                dipWifiReceived_ = true;
            }
            if (IsValue(at(), "dip_moregames")) list(b, "dip_moregames", s_.dipMoreGames, "dip_moregames");
            if (IsValue(at(), "dip_timer")) list(b, "dip_timer", s_.dipTimer, "dip_timer");
            if (IsValue(at(), "dip_loaded")) list(b, "dip_loaded", s_.dipLoaded, "dip_loaded");
            if (IsValue(at(), "dip_ingame")) list(b, "dip_ingame", s_.dipInGame, "dip_ingame");
            if (IsValue(at(), "dip_exit")) list(b, "dip_exit", s_.dipExit, "dip_exit");
            if (IsValue(at(), "dip_getcoins")) list(b, "dip_getcoins", s_.dipGetCoins, "dip_getcoins");
            if (IsValue(at(), "drp")) list(b, "drp", s_.drp, "display_rewarded_priority");
            if (IsValue(at(), "rewardhours")) {
                Utility::SetSharedValue(editor, "NR_repeatHours", IntToken(lines, b + 1, "rewardhours"));
                b += 1;
            }
            if (IsValue(at(), "crosspromotion")) {
                const int count = IntToken(lines, b + 1, "crosspromotion");
                // Each game takes two tokens. Doubling in 64 bits keeps a huge count from
                // overflowing before the bounds test.
                const std::int64_t values = 2 * static_cast<std::int64_t>(std::max(count, 0));
                if (b + 1 + values >= n)
                    throw ParseFault{"\"crosspromotion\" lists more games than the answer holds", b};
                // The text keeps the count in front, as SetCrossPromotion expects:
                // "crosspromotion#1#L#P" is stored as "1#L#P#". Empty tokens are copied too, so
                // links and pictures keep their places.
                std::string text = std::to_string(count) + "#";
                for (std::int64_t k = 0; k < values; ++k) text += lines[static_cast<size_t>(b + 2 + k)] + "#";
                b += 1 + values;
                s_.crossPromotionString = std::move(text);
                Utility::SetSharedValue(editor, "cross_promotion_string", s_.crossPromotionString);
            }
        }
    } catch (const ParseFault& f) {
        LogFault("second", f);
    }

    requestCompleted_ = true;
    // Without a Wi-Fi list of its own the general list serves for both. This must come before
    // adsPriority is built, which may read the Wi-Fi list.
    if (!dipWifiReceived_) {
        s_.fullScreenAdsDisplayPriorityWiFi = s_.fullScreenAdsDisplayPriority;
        Utility::SetSharedValue(editor, "diplay_interstitial_priority_wifi", s_.fullScreenAdsDisplayPriorityWiFi);
        dipWifiReceived_ = true;
    }
    adsPriority =
        Names(s_.isConnectedToWiFi == 1 ? s_.fullScreenAdsDisplayPriorityWiFi : s_.fullScreenAdsDisplayPriority);
    adsPriorityMoreGames = Names(s_.fullScreenAdsDisplayPriorityOnMoreGames);
    SetCrossPromotion();
    // Opens GetCrossPromotionAds, which returns an empty string until this is 1; the list has just
    // been filled above.
    adsServerRequestCompleted_ = 1;
    Utility::SetSharedValue(editor, "remote_config_result", 1);
    Utility::SetSharedValue(editor, "remote_config_success", 1);
    Utility::EndSetValue(editor);
}

// Makes a lasting choice between 0 and 1, with newValue as the threshold. A newValue of 30 gives 0
// for r from 0 to 30, which is 31 of 100 values, and 1 for the rest; 99 or more always gives 0, a
// negative one always 1. The callback runs only for a fresh 1, and before the caller has assigned
// the result to its field.
int KeloServerExchange::LoadPValue(const Utility::EditObject& editor, const std::string& key, int currentValue,
                                   int newValue, const Action& callback) {
    if (currentValue != -1) return currentValue; // drawn at an earlier start; it lives in the cache
    int ms = DrawClockMilliseconds ? DrawClockMilliseconds()
                                   : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::system_clock::now().time_since_epoch())
                                                          .count() %
                                                      1000);
    // Brings r into 0 to 99 even for a negative clock value: -7 becomes 93.
    const int r = ((ms % 100) + 100) % 100;
    if (newValue >= r) {
        Utility::SetSharedValue(editor, key, 0);
        return 0;
    }
    Utility::SetSharedValue(editor, key, 1);
    if (callback) callback();
    return 1;
}

// `index` enters on the count token and leaves on the last name read, so the caller can go on from
// there. It stops early at the end of `lines`, and each name is followed by "#", the form that
// Names splits again.
std::string KeloServerExchange::LoadCad(int value, const std::vector<std::string>& lines, int& index) {
    std::string names;
    for (int k = 0; k < value && static_cast<size_t>(index) + 1 < lines.size(); ++k) {
        ++index;
        names += lines[static_cast<size_t>(index)] + "#";
    }
    return names;
}

// Letter case is ignored but the whole token must match, so "DIP" is "dip" while "dip_timer" is
// not.
bool KeloServerExchange::IsValue(std::string_view line, std::string_view key) { return EqualsIgnoreCase(line, key); }

// Reads the stored form, count first and then link and picture in turn, so it works on text from
// an answer and on cached text alike.
void KeloServerExchange::SetCrossPromotion() {
    if (s_.crossPromotionString.empty() || s_.crossPromotionEnabled != 1) return;
    const std::vector<std::string> fields = Split(s_.crossPromotionString, '#');
    int count = 0;
    if (!ParseInt(fields[0], count)) {
        engine::Log::Warning("Kelo-Ads the cross-promotion list does not start with its length: \"" +
                             fields[0].substr(0, 40) + "\"");
        return;
    }
    for (std::int64_t k = 0; k < count; ++k) {
        // Field 0 is the count, so game 0 has its link at 1 and its picture at 2, game 1 at 3 and
        // 4.
        const std::size_t link = static_cast<std::size_t>(2 * k + 1), picture = link + 1;
        if (picture >= fields.size()) {
            engine::Log::Warning("Kelo-Ads the cross-promotion list is shorter than it says");
            // Games added before the shortage was found stay in the manager.
            break;
        }
        // A game without a link or a picture is left out; the referrer alone is no link.
        if (fields[link].empty()) continue;
        crossPromotionManager.AddCrossPromotionAd(fields[link] + s_.crossPromotionReferrer, fields[picture]);
    }
}

std::string KeloServerExchange::GetCrossPromotionAds() const {
    return adsServerRequestCompleted_ == 1 ? crossPromotionManager.GetCrossPromotionAds() : std::string();
}

void KeloServerExchange::LoadCacheSettings(const SharedPrefs& sharedPrefs) {
    for (const KeloSettings::IntCacheKey& k : KeloSettings::IntCacheKeys()) {
        const bool draw =
            k.field == &KeloSettings::useP1 || k.field == &KeloSettings::useP2 || k.field == &KeloSettings::useP3;
        // The three drawn values default to -1, which tells LoadPValue that no draw has been made
        // yet. The others fall back to what the record already holds.
        int byDefault = draw ? -1 : s_.*k.field;
        // A value under the earlier key serves only as the default, so one under the present key
        // wins.
        if (k.earlierKey) byDefault = Utility::GetSharedValue(sharedPrefs, k.earlierKey, byDefault);
        s_.*k.field = Utility::GetSharedValue(sharedPrefs, k.key, byDefault);
    }
    for (const KeloSettings::TextCacheKey& k : KeloSettings::TextCacheKeys())
        s_.*k.field = Utility::GetSharedValue(sharedPrefs, k.key, s_.*k.field);
    // Runs after both loops so that the notification values written are the cached ones.
    SaveKeloSettings(sharedPrefs);
}

void KeloServerExchange::SaveKeloSettings(const SharedPrefs& sharedPrefs) {
    // Read by the app's own local-notification service.
    Utility::EditObject editor = Utility::BeginSetValue(sharedPrefs);
    Utility::SetSharedValue(editor, "game_notifications_min_time", s_.gameNotificationsMinTime);
    Utility::SetSharedValue(editor, "game_notifications_repeat_time", s_.gameNotificationsRepeatTime);
    Utility::SetSharedValue(editor, "game_notifications_max_repeats", s_.gameNotificationsMaxRepeats);
    // Set back to 0 on each save, unlike its neighbours, which are copied from the record.
    Utility::SetSharedValue(editor, "game_notifications_lastid", 0);
    Utility::SetSharedValue(editor, "game_notifications_active", s_.gameNotificationsActive);
    Utility::EndSetValue(editor);
}

// Returns the count including this launch, so 1 when nothing was stored before; it stops at
// INT_MAX. Each call adds one, so it should be called once per start.
int KeloServerExchange::RegisterLauncher(const SharedPrefs& sharedPrefs) {
    const int launchCount =
        Saturate(static_cast<std::int64_t>(Utility::GetSharedValue(sharedPrefs, "launch_count", 0)) + 1);
    Utility::EditObject editor = Utility::BeginSetValue(sharedPrefs);
    Utility::SetSharedValue(editor, "launch_count", launchCount);
    Utility::EndSetValue(editor);
    return launchCount;
}

// Reads the preferences and not the settings record, so it also finds SETPROP keys that have no
// field.
int KeloServerExchange::GetIntProperty(const std::string& key, int byDefault) const {
    const int value = Utility::GetSharedValue(Utility::GetSharedPreferences(), key, byDefault);
    KeloAdsManager::Log("GetIntProperty " + key + " = " + std::to_string(value));
    return value;
}

std::string KeloServerExchange::GetStringProperty(const std::string& key, const std::string& byDefault) const {
    std::string value = Utility::GetSharedValue(Utility::GetSharedPreferences(), key, byDefault);
    KeloAdsManager::Log("GetStringProperty " + key + " = " + value);
    return value;
}

// The default stands in only while no country has been stored; a stored "none" is returned as it
// is.
std::string KeloServerExchange::GetCountry(const std::string& byDefault) const {
    std::string code =
        Utility::GetSharedValue(Utility::GetSharedPreferences(), "country_code", std::string("not_setted"));
    return code == "not_setted" ? byDefault : code;
}

} // namespace Marlo::KeloAds
