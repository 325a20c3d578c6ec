#pragma once
#include "platform/LocalAdNetwork.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Marlo::KeloAds {

// The ads library's settings that belong to the build, not to the ads server: where the server is,
// how long a request may take, the ad units and test devices, and how the desktop's ad network
// behaves. Read from data/ads.json.
struct AdsConfig {
    // Scheme and host of the ads server ("http://127.0.0.1:8257"); empty: no request is made.
    std::string adsServer;
    double requestTimeoutSeconds = 4;
    // Larger answers are cut off and count as a failed request.
    std::size_t maxAnswerBytes = std::size_t{64} * 1024;
    // Where taps on promoted games are reported; read as the default of "cross_promo_icon_event_url".
    std::string crossPromotionClickReport;
    // The support address players write to; the publisher's own, so none is built in.
    std::string feedbackEmail;
    std::string bannerId, interstitialId, videoRewardId, interstitialRewardId; // empty: built-in test units
    std::vector<std::string> testDeviceIds;
    // How long the launch ad waits for the ad network to start before deciding without it.
    double launchStartupWaitSeconds = 15;
    // A development build: the consent step behaves as in the EEA, for the test devices.
    bool developmentBuild = false;
    platform::LocalAdNetwork::Settings localNetwork;
    // Cards of the local network close themselves when no one can press a button.
    bool autoCloseHeadless = true;

    // Missing file: the defaults above (logged). Damaged file or wrong value kinds: what could be read,
    // with an error line.
    static AdsConfig Load(const std::filesystem::path& file = DefaultPath());
    static std::filesystem::path DefaultPath();

    // The settings of this run: the file, read on first use, with the command line's server over it.
    static AdsConfig& Current();
    static void ReloadCurrent();
    // `--ads-server URL`: the ads server for this run, over the file's (empty: back to the file's).
    static void SetServerOverride(std::string url);
};

} // namespace Marlo::KeloAds
