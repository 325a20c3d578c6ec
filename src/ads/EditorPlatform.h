#pragma once
#include "ads/BasePlatforms.h"
#include "ads/IPlatforms.h"

// The desktop platform: no ad network. It answers the facade locally so every ad moment still ends in
// exactly one closed report, delivered inside the call: OnLoaded -> Load, OnWin -> Win, OnLose -> Lose,
// OnExitGame -> Exit, ShowInterstitial -> AdInterstitial (all "true"), ShowRewarded -> AdRewarded
// (true only when the test setting makes a video available and earns the reward). Stored settings
// read as the given defaults.
class EditorPlatform : public BasePlatforms, public IPlatforms {
public:
    // Test settings, shared by every editor platform of the process.
    struct TestSettings {
        bool rewardedAvailable = false; // IsRewardedAvailable answers this
        bool rewardEarned = true;       // a shown video earns its reward
    };
    static TestSettings& Test();
    static void ResetTest() { Test() = TestSettings{}; }

    explicit EditorPlatform(CallbackFn callback);

    void Initialize() override {}
    bool IsConsentAccepted() override { return false; }
    void InitializeServices(const std::string& game, bool ccpa, const std::string& providersSettings) override;
    void UpdateConsentInformation() override;
    bool LoadingComplete() override { return true; }
    int GetIntProperty(const std::string& key, int default_value) override { return default_value; }
    std::string GetStringProperty(const std::string& key, const std::string& default_value) override {
        return default_value;
    }
    void SetBannerPosition(BannerPosition position) override;
    void ExitGame() override {}
    void EnterGame() override {}
    bool IsRewardedAvailable() override { return Test().rewardedAvailable; }
    void ShowBanner() override;
    void ShowRewarded() override;
    void OnLoaded() override;
    void OnLose() override;
    void OnWin() override;
    void OnExitGame() override;
    void OnRate() override;
    void ShowRate() override;
    bool RateAvailable() override { return false; }
    void ShowNativeMessage(const std::string& message) override;
    void SetLanguage(const std::string& language) override;
    std::string GetDeviceLanguage() override { return "en"; }
    std::string GetText(const std::string& key) override { return "empty"; }
    void CloseApp() override;
    void ResetConsent() override;
    bool IsPrivacyOptionsRequired() override { return false; }
    void ShowPrivacyOptionsForm() override;

    // Editor-only moments.
    bool IsInterstitialAvailable() { return false; }
    void ShowInterstitial();
    void OnShare();
};
