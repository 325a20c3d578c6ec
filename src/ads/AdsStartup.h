#pragma once
#include <string>

// Creates the ads library's long-lived objects, as the first scene holds them: the ads manager
// (Marlo::KeloAds::KeloAdsManager, on its own object "KeloAdsManager", kept across scene loads) with
// the desktop's ad network, and makes the facade's DefinePlatform install the AndroidPlatform that
// forwards to it (replacing the platform of a facade that already exists). Call once at start-up,
// after the engine is up; a manager that already exists is kept. The launch sequence then starts the
// library through the facade (Initialize, then the consent step).
void CreateAdsObjects();

// Starts the ads library as the launch scene would (AdsLaunchStandIn on the facade's object): remote
// configuration, settings start-up, consent and ad start-up, then the launch interstitial. For a run
// that opens in any scene; call once after CreateAdsObjects and CreateConsentAndRemoteConfigObjects.
// False (logged) when there is no facade.
bool StartAdsLibrary();

// `--ads-server URL`: the ads server's scheme and host for this run, over data/ads.json's (empty: back
// to the file's).
void SetAdsServerUrl(const std::string& url);

// Undoes the platform choice of CreateAdsObjects for facades created later (tests).
void ForgetAdsPlatform();
