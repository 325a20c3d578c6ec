#pragma once
#include <string>

// Creates the long-lived consent and remote-configuration objects as the first scene holds them: the
// "PrivacyManager" object and the FirebaseManager, FirebaseRemoteConfigManager and
// FirebaseAnalyticsManager singletons, all kept across scene loads. Also adds the main-thread
// dispatcher the local services answer through and points the ads facade's read of
// "ad_providers_settings" at the remote configuration. Call once after the engine (with its
// WebRequestSystem), the preference store and the Logger are up, outside the frame; objects that
// already exist are kept.
void CreateConsentAndRemoteConfigObjects();

// The command line's remote-configuration address (--remote-config URL): fetches go there from now on.
void UseRemoteConfigUrl(const std::string& url);
