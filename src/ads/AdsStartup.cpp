/*
 * Sets up the ads objects in the running engine and passes start-up and server changes on to them.
 * CreateAdsObjects needs a current engine and may be called again: it keeps an existing manager
 * and an AndroidPlatform already in place. StartAdsLibrary only initializes a facade that exists,
 * and reports false without one.
 */
#include "ads/AdsStartup.h"

#include "ads/AndroidPlatform.h"
#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
#include "engine/app/Reachability.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/MainThreadDispatcher.h"

using Marlo::KeloAds::KeloAdsManager;

void CreateAdsObjects() {
    engine::Engine& engine = engine::Engine::Current();
    // The ad network's answers come back through it; it must exist before anything is asked.
    platform::MainThreadDispatcher::Ensure(engine);
    if (!KeloAdsManager::GetInstance()) {
        engine::GameObject* go = engine::GameObject::Create("KeloAdsManager");
        engine::DontDestroyOnLoad(go);
        go->AddComponent<KeloAdsManager>();
    }
    engine::Reachability::SetServer(KeloAdsManager::Config().adsServer);
    KeloAds::PlatformFactory = [](BasePlatforms::CallbackFn callback) -> std::unique_ptr<IPlatforms> {
        return std::make_unique<AndroidPlatform>(std::move(callback));
    };
    // Setting the factory does not change a facade that already has a platform, so that one is
    // swapped here. The callback keeps the raw facade pointer, so it must not be called once the
    // facade is gone.
    if (KeloAds* ads = KeloAds::GetInstance(); ads && !dynamic_cast<AndroidPlatform*>(ads->platform())) {
        ads->SetPlatform(std::make_unique<AndroidPlatform>(
            [ads](const std::string& method, const std::string& args) { ads->CallbackListener(method, args); }));
    }
}

bool StartAdsLibrary() {
    KeloAds* ads = KeloAds::GetInstance();
    if (!ads) {
        engine::Log::Error("Kelo-Ads no ads facade to start");
        return false;
    }
    ads->Initialize();
    return true;
}

void SetAdsServerUrl(const std::string& url) {
    KeloAdsManager::SetAdsServerUrl(url);
    // A server on this machine (or named in the hosts file) is a way out even without a network.
    engine::Reachability::SetServer(KeloAdsManager::Config().adsServer);
}

void ForgetAdsPlatform() { KeloAds::PlatformFactory = nullptr; }

// Without a manager the answer is false, so a caller that waits on this does not hang.
bool AdsAwaitingAdNetwork() {
    const KeloAdsManager* m = KeloAdsManager::GetInstance();
    return m && m->AwaitingAdNetwork();
}
