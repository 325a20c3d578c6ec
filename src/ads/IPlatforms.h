#pragma once
#include "ads/Placements.h"

#include <string>

// What the ads facade needs from the platform behind it (an ad network on a device, or the editor
// stand-in on desktop). Outcomes of ad moments come back through the platform's callback.
class IPlatforms {
public:
    virtual ~IPlatforms() = default;
    virtual void Initialize() = 0;
    virtual bool IsConsentAccepted() = 0;
    virtual void InitializeServices(const std::string& game, bool ccpa, const std::string& providersSettings) = 0;
    virtual void UpdateConsentInformation() = 0;
    virtual bool LoadingComplete() = 0;
    virtual int GetIntProperty(const std::string& key, int default_value) = 0;
    virtual std::string GetStringProperty(const std::string& key, const std::string& default_value) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ExitGame() = 0;
    virtual void EnterGame() = 0;
    virtual bool IsRewardedAvailable() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowRewarded() = 0;
    virtual void OnLoaded() = 0;
    virtual void OnLose() = 0;
    virtual void OnWin() = 0;
    virtual void OnExitGame() = 0;
    virtual void OnRate() = 0;
    virtual void ShowRate() = 0;
    virtual bool RateAvailable() = 0;
    virtual void ShowNativeMessage(const std::string& message) = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    virtual std::string GetDeviceLanguage() = 0;
    virtual std::string GetText(const std::string& key) = 0;
    virtual void CloseApp() = 0;
    virtual void ResetConsent() = 0;
    // The consent platform's way back to its form, for the options screen: whether it applies here,
    // and the form shown again (the ad start-up follows the new answer).
    virtual bool IsPrivacyOptionsRequired() = 0;
    virtual void ShowPrivacyOptionsForm() = 0;
};
