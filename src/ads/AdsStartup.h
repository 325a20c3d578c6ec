#pragma once
#include <string>

// Creates the ads library's long-lived objects, as the first scene holds them: the ads manager
// (Marlo::KeloAds::KeloAdsManager, on its own object "KeloAdsManager", kept across scene loads) with
// the desktop's ad network, and makes the facade's DefinePlatform install the AndroidPlatform that
// forwards to it (replacing the platform of a facade that already exists). Call once at start-up,
// after the engine is up; a manager that already exists is kept. The launch sequence then starts the
// library through the facade (Initialize, then the consent step).
void CreateAdsObjects();

// Starts the ads library's settings start-up alone, for a run that opens in a scene of its choosing
// and so skips the first scene (whose GameLauncher runs the whole launch: remote configuration,
// consent, the ad network's start, the launch ad): the ads server's settings still take effect; no
// ad network, so no banner or card over the scene. Call once after CreateAdsObjects and
// CreateConsentAndRemoteConfigObjects. False (logged) when there is no facade.
bool StartAdsLibrary();

// `--ads-server URL`: the ads server's scheme and host for this run, over data/ads.json's (empty: back
// to the file's).
void SetAdsServerUrl(const std::string& url);

// Undoes the platform choice of CreateAdsObjects for facades created later (tests).
void ForgetAdsPlatform();

// The launch waits for the ad network's start, which answers on the network's own thread in real time.
bool AdsAwaitingAdNetwork();
