#pragma once
#include "ads/CrossPromotionManager.h"
#include "ads/KeloSettings.h"
#include "ads/Utility.h"
#include "engine/net/WebRequests.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Marlo::KeloAds {

// The settings half of the ads manager: the start-up cache in the shared preferences, the launch
// counter, the settings request to the ads server and the parser of its "#"-separated keyword answer,
// the promoted games it lists, and the readers of settings of any name. Works on the manager's
// settings record. Main thread only.
class KeloServerExchange {
public:
    using Action = std::function<void()>;
    using SharedPrefs = Utility::SharedPrefs;

    explicit KeloServerExchange(KeloSettings& settings) : s_(settings) {}
    KeloServerExchange(const KeloServerExchange&) = delete;
    KeloServerExchange& operator=(const KeloServerExchange&) = delete;

    // ---- Settings store ----
    // Every cached setting, then the notification keys written back.
    void LoadCacheSettings(const SharedPrefs& sharedPrefs);
    // Counts this start in "launch_count" and returns it (the first start is 1).
    int RegisterLauncher(const SharedPrefs& sharedPrefs);
    void SaveKeloSettings(const SharedPrefs& sharedPrefs);
    int GetIntProperty(const std::string& key, int byDefault) const;
    std::string GetStringProperty(const std::string& key, const std::string& byDefault) const;
    std::string GetCountry(const std::string& byDefault) const;
    std::string GetUtcServerTime() const { return s_.serverTime; }

    // ---- The request ----
    struct Pending {
        bool done = false;
        engine::WebResponse response;
    };
    // Sends the request through `requests`; null when no server is set.
    std::shared_ptr<Pending> SendServerRequest(const SharedPrefs& sharedPrefs, engine::WebRequests& requests);
    // Reads the answer of a finished request (nothing for null: no server).
    void ReadServerAnswer(const SharedPrefs& sharedPrefs, const Pending* exchange);
    // Drops the request in flight, if any: its answer will not be read.
    void CancelRequest();
    // The request's address; query values are URL-encoded.
    std::string RequestUrl(const SharedPrefs& sharedPrefs) const;
    // True when `body` is at least 5 characters and starts with "257".
    static bool IsAcceptedAnswer(const std::string& body);

    // ---- The answer ----
    // A keyword whose values run past the end or are not decimal integers where one is expected ends
    // that pass (logged); what was read stays.
    void LoadRemoteConfig(const SharedPrefs& sharedPrefs, const std::string& buffer);
    int LoadPValue(const Utility::EditObject& editor, const std::string& key, int currentValue, int newValue,
                   const Action& callback);
    // The `value` names after `index`, each followed by "#"; leaves `index` on the last one.
    std::string LoadCad(int value, const std::vector<std::string>& lines, int& index);
    static bool IsValue(std::string_view line, std::string_view key);
    void SetCrossPromotion();
    void InitP1() {}
    void InitP2() {}
    void InitP3() {}
    // The promoted games as text ("" until the server answered); see CrossPromotionManager.
    std::string GetCrossPromotionAds() const;
    // Without an answer this run, the promoted games of the last answer (kept in the cache) still
    // serve, so a known list is not lost offline.
    void SettleWithoutAnswer() { SetCrossPromotion(); }
    const CrossPromotionManager& crossPromotion() const { return crossPromotionManager; }
    bool requestCompleted() const { return requestCompleted_; }
    int adsServerRequestCompleted() const { return adsServerRequestCompleted_; }

    // The ad networks in display order, from the last answer.
    static inline std::vector<std::string> adsPriority;
    static inline std::vector<std::string> adsPriorityMoreGames;
    // Test hook: the millisecond part of the clock used by the one-time draws (system clock when unset).
    static inline std::function<int()> DrawClockMilliseconds;

private:
    KeloSettings& s_;
    int adsServerRequestCompleted_ = 0;
    bool requestCompleted_ = false; // the answer has been parsed
    bool dipWifiReceived_ = false;  // the answer carried its own Wi-Fi list
    CrossPromotionManager crossPromotionManager;
    engine::WebRequests* requestsInFlight_ = nullptr;
    engine::RequestId requestId_ = 0;
};

} // namespace Marlo::KeloAds
