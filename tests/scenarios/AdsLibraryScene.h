#pragma once
// The game's screens with the real ads library behind the facade, as the game binary sets it up: the
// Android platform, the ads manager on the local ad network and the local consent platform. Frames
// wait for the network's thread around them, so what it answers arrives on a known frame.
#include "ScreenScene.h"
#include "ads/AdsStartup.h"
#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalConsentPlatform.h"
#include "platform/SharedPreferences.h"

#include <memory>

namespace racetest {

class AdsLibraryScene : public ScreenScene {
protected:
    ~AdsLibraryScene() override {
        if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(&reports);
        ForgetAdsPlatform();
        platform::SharedPreferences::ForgetLoaded();
    }

    // The library started as at a launch (settings, consent, the ad network's start) on a network of
    // `settings`; the facade's reports are recorded from here on.
    void
    StartAds(platform::LocalAdNetwork::Settings settings,
             platform::LocalConsentPlatform::Geography geography = platform::LocalConsentPlatform::Geography::NotEEA) {
        platform::SharedPreferences::ForgetLoaded();
        CreateAdsObjects();
        network = std::make_shared<platform::LocalAdNetwork>(settings);
        consent = std::make_shared<platform::LocalConsentPlatform>();
        consent->SetGeography(geography);
        manager = Marlo::KeloAds::KeloAdsManager::GetInstance();
        manager->SetAdNetwork(network);
        manager->SetConsentPlatform(consent);
        KeloAds::GetInstance()->AddListener(&reports);
        KeloAds::GetInstance()->Initialize();
        KeloAds::GetInstance()->UpdateConsentInformation();
        Steps(4);
    }
    static KeloAds* ads() { return KeloAds::GetInstance(); }

    void Step() {
        network->WaitIdle();
        engine.Frame(kFrame);
        network->WaitIdle();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Frames until `done` holds, at most `limit`; whether it does.
    template <class Done> bool StepUntil(Done done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    std::vector<RecordingListener::Report> ReportsOf(Placements placement) const {
        std::vector<RecordingListener::Report> out;
        for (const auto& r : reports.reports)
            if (r.placement == placement) out.push_back(r);
        return out;
    }

    std::shared_ptr<platform::LocalAdNetwork> network;
    std::shared_ptr<platform::LocalConsentPlatform> consent;
    Marlo::KeloAds::KeloAdsManager* manager = nullptr;
    RecordingListener reports;
};

} // namespace racetest
