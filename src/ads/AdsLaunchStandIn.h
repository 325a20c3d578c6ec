#pragma once
#include "ads/IKeloCompleteListener.h"
#include "engine/core/Component.h"

class KeloAds;

// Starts the ads library the way the launch scene does, for runs that open straight in another scene
// (every run, while the game has no launch scene): the remote configuration, then the library's
// settings start-up, the consent step with the ad network's start and the services once consent
// allows them, and, when the settings are in, the launch interstitial, or the banner when the remote
// configuration switches the launch ad off. Loads no scene. Lives on the facade's object; waits are in
// real time, so a race frozen by its countdown does not hold the start-up back.
class AdsLaunchStandIn : public engine::Component, public IKeloCompleteListener {
public:
    // Puts one on the facade's object and starts it; a facade that already has one keeps it.
    static AdsLaunchStandIn* StartFor(KeloAds& ads);

    void OnInitializationComplete() override;

    void Start() override;
    void OnDestroy() override;

    bool ccpa = false;

private:
    KeloAds* Ads() const;
    void OnRemoteConfigReady();
    engine::Routine StartRemoteConfig();
    engine::Routine CheckForConsentResult();
    engine::Routine Continue();
};
