#pragma once
#include "ads/BasePlatforms.h"
#include "ads/IPlatforms.h"
#include "engine/core/Object.h"

#include <memory>
#include <utility>
#include <vector>

namespace Marlo::KeloAds {
class KeloAdsManager;
}

// The platform the facade installs: it forwards every operation to the ads manager
// (Marlo::KeloAds::KeloAdsManager) and carries the manager's result events back to the facade through
// the callback. Without a manager every ad moment is still reported, as not shown, so no screen waits.
class AndroidPlatform : public BasePlatforms, public IPlatforms {
public:
    explicit AndroidPlatform(CallbackFn callback);
    // Unsubscribes from the manager's result events.
    ~AndroidPlatform() override;

    // Subscribes the facade's results to the manager's events (once) and starts the manager's settings
    // start-up; its end sets isLoadingComplete and reports onInitializationComplete.
    void Initialize() override;
    bool IsConsentAccepted() override;
    void InitializeServices(const std::string& game, bool ccpa, const std::string& providersSettings) override;
    void UpdateConsentInformation() override;
    bool LoadingComplete() override { return isLoadingComplete; }
    int GetIntProperty(const std::string& key, int default_value) override;
    std::string GetStringProperty(const std::string& key, const std::string& default_value) override;
    void SetBannerPosition(BannerPosition position) override {}
    void ExitGame() override;
    void EnterGame() override;
    bool IsRewardedAvailable() override;
    void ShowBanner() override;
    void ShowRewarded() override;
    void OnLoaded() override;
    void OnLose() override;
    void OnWin() override;
    // The manager's exit moment (an exit interstitial when the settings ask for one), reported as Exit.
    void OnExitGame() override;
    void OnRate() override {}
    void ShowRate() override {}
    // True exactly when the manager's rating decision returns 1; each call counts as an opportunity.
    bool RateAvailable() override;
    void ShowNativeMessage(const std::string& message) override {}
    void SetLanguage(const std::string& language) override {}
    std::string GetDeviceLanguage() override { return ""; }
    std::string GetText(const std::string& key) override { return "empty"; }
    void CloseApp() override;
    void ResetConsent() override;
    bool IsPrivacyOptionsRequired() override;
    void ShowPrivacyOptionsForm() override;

    bool isLoadingComplete = false;

private:
    Marlo::KeloAds::KeloAdsManager* Manager(const char* operation) const;
    void Unsubscribe();

    engine::Ref<Marlo::KeloAds::KeloAdsManager> subscribedTo_;
    std::vector<std::pair<int, int>> subscriptions_; // (event index, id)
    // Cleared when the platform goes, so a start-up finishing later finds no one to tell.
    std::shared_ptr<AndroidPlatform*> self_ = std::make_shared<AndroidPlatform*>(this);
};
