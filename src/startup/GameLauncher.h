#pragma once
#include "ads/IKeloCompleteListener.h"
#include "ads/IKeloListener.h"
#include "engine/core/Component.h"

#include <functional>

class KeloAds;

// The launch controller of the first scene: starts the remote configuration and, side by side with
// it, the ads library's settings start-up; then, online, the consent request, the ad network's start
// and the launch interstitial (or the banner) before "SceneLoading"; offline, "SceneLoading" 3 s later
// and the ad start-up left to the connection watchdog and ConnectNow.
//
// It outlives the first scene (kept across the load of "SceneLoading") until its consent check is
// over, so a quick launch (the banner path) never cuts the ad network's start short; it stops
// listening for ads once it has loaded "SceneLoading", so a later Load report cannot load it again.
class GameLauncher : public engine::Component, public IKeloListener, public IKeloCompleteListener {
public:
    // The consent request's result, handed to the ads library once consent is confirmed.
    bool ccpa = false;

    void OnAdClose(Placements placement, bool result) override;
    void OnInitializationComplete() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Timed routines.
    engine::Routine InitializeFirebase(std::function<void(bool)> callback);
    engine::Routine CheckForConsentResult();
    engine::Routine ContinueWithoutConnection();
    engine::Routine Continue();

    // The launch's decisions so far (tests, the run report).
    bool remoteConfigReady() const { return remoteConfigReady_; }
    bool offline() const { return offline_; }
    bool sceneLoadingRequested() const { return sceneLoadingRequested_; }

private:
    KeloAds* Ads() const;
    void OnRemoteConfigReady();
    void StartContinueWhenReady();
    void LoadSceneLoading();
    void DoneWhenIdle();

    bool remoteConfigReady_ = false;
    bool settingsComplete_ = false;
    bool online_ = false;
    bool offline_ = false;
    bool continueStarted_ = false;
    bool consentCheckRunning_ = false;
    bool sceneLoadingRequested_ = false;
    bool listening_ = false;
};
