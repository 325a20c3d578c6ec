/*
 * Sets up the consent and remote-configuration managers and connects the ads facade to the remote
 * settings. It needs a current engine, and the main-thread dispatcher is ensured before any
 * manager is requested.
 */
#include "startup/ConsentStartup.h"

#include "ads/KeloAds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/MainThreadDispatcher.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemoteConfigManager.h"
#include "startup/PrivacyManager.h"

void CreateConsentAndRemoteConfigObjects() {
    engine::Engine& engine = engine::Engine::Current();
    platform::MainThreadDispatcher::Ensure(engine);
    if (!PrivacyManager::Instance()) {
        engine::GameObject* go = engine::GameObject::Create("PrivacyManager");
        go->AddComponent<PrivacyManager>();
        engine::DontDestroyOnLoad(go);
    }
    FirebaseManager::Instance();
    FirebaseRemoteConfigManager::Instance();
    FirebaseAnalyticsManager::Instance();
    // The lambda reads the setting when it is called, so a value activated after this point can
    // still be picked up.
    KeloAds::RemoteProvidersSettings = [] {
        return FirebaseRemoteConfigManager::Instance()->GetValueString("ad_providers_settings");
    };
}

void UseRemoteConfigUrl(const std::string& url) {
    // Set before DefaultProvider is called, since that call may create the local provider. A
    // provider of another type fails the cast and is left alone.
    platform::LocalRemoteConfig::SetUrlOverride(url);
    // A provider that already exists takes it too.
    if (auto* local = dynamic_cast<platform::LocalRemoteConfig*>(FirebaseRemoteConfigManager::DefaultProvider().get()))
        local->SetFetchUrl(url);
}
