#pragma once
#include "ads/BasePlatforms.h"
#include "ads/IKeloCompleteListener.h"
#include "ads/IKeloListener.h"
#include "ads/IPlatforms.h"
#include "ads/Placements.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one facade through which the game talks to the ads library: starts it, asks for ads at the
// game's moments, reads the library's stored settings, drives the consent steps and tells screens when
// an ad closed. Lives on a scene object of the first scene and survives scene loads. Every ad moment
// ends in exactly one closed report to the listeners, in registration order.
class KeloAds : public engine::Component {
public:
    // The facade; null before one was created.
    static KeloAds* GetInstance() { return instance.get(); }

    // Listeners (not owned; see IKeloListener for the rule on their lifetime). A listener added twice
    // is called twice; RemoveListener drops the first matching entry and ignores one that never
    // registered.
    void AddListener(IKeloListener* remote);
    void RemoveListener(IKeloListener* remote);
    void AddCompleteListener(IKeloCompleteListener* remote) { kelo_initialization = remote; }
    void RemoveCompleteListener() { kelo_initialization = nullptr; }

    void Initialize();
    bool LoadingComplete();
    void InitializeServices(bool ccpa);
    void UpdateConsentInformation();
    // Waits for the internet (5 s steps, real time) when the app started offline.
    void InitializeWatchdog(bool delayed);
    bool IsReconnectionAvailable();
    bool ConnectionRetry() const { return connectionRetryCount <= 0; }
    void ConnectionRetryUp();

    int GetIntProperty(const std::string& key, int default_value);
    std::string GetStringProperty(const std::string& key, const std::string& default_value);
    void SetBannerPosition(BannerPosition position);
    // The race is left or paused / starts or resumes.
    void ExitGame();
    void EnterGame();
    bool IsRewardedAvailable();
    // Always reports Load closed (true) afterwards.
    void ShowBanner();
    // The outcome arrives as AdRewarded.
    void ShowRewarded();
    // Outcomes arrive as Load / Win / Lose. Offline, Win and Lose report false at once.
    void OnLoaded();
    void OnWin();
    void OnLose();
    void OnExitGame();
    void OnRate() {}
    void ShowRate();
    bool RateAvailable();
    void ShowNativeMessage(const std::string& message);
    void SetLanguage(const std::string& language);
    std::string GetDeviceLanguage();
    std::string GetText(const std::string& key);
    void CloseApp();
    void ResetConsent();
    // A privacy-options entry for the options screen: the consent platform's form, shown again so the
    // player can change the answer given there (the app's own consent status is not touched).
    bool IsPrivacyOptionsRequired();
    void ShowPrivacyOptionsForm();
    bool isConsentAccepted();

    // Results from the platform.
    void onInitializationComplete();
    void onAdInitializationComplete();
    void onAdLoadClosedResult(bool data);
    void onAdWinClosedResult(bool data);
    void onAdLoseClosedResult(bool data);
    void onAdExitClosedResult(bool data);
    void onAdRewardedClosedResult(bool data);
    void onAdInterstitialClosedResult(bool data);
    // The platform callback: runs the result operation named `method` ("true" stands for true);
    // an unknown name is ignored.
    void CallbackListener(const std::string& method, const std::string& args);

    // Installs `platform` in place of the current one (tests; a device build's own platform).
    void SetPlatform(std::unique_ptr<IPlatforms> platform);
    IPlatforms* platform() const { return currentPlatform.get(); }
    const std::vector<IKeloListener*>& listeners() const { return kelo_listeners; }
    bool IsListening(const IKeloListener* listener) const;

    // Makes the platform DefinePlatform installs (CreateAdsObjects sets the Android platform); the
    // editor platform when unset.
    static inline std::function<std::unique_ptr<IPlatforms>(BasePlatforms::CallbackFn)> PlatformFactory;

    // Where "ad_providers_settings" of the remote configuration is read; empty text until set.
    static inline std::function<std::string()> RemoteProvidersSettings;

    void Awake() override;
    void OnDestroy() override;

    static inline engine::Ref<KeloAds> instance;
    std::unique_ptr<IPlatforms> currentPlatform;
    std::vector<IKeloListener*> kelo_listeners;
    IKeloCompleteListener* kelo_initialization = nullptr;
    bool connectionPending = false;
    bool initialized = false;
    int connectionRetryCount = 0;

private:
    void DefinePlatform();
    void Notify(Placements placement, bool data);
    engine::Routine ConnectionWatchdog(bool delayed);
    static bool InternetReachable();
};
