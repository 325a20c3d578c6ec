#pragma once
#include "crosspromo/CrossPromotionAd.h"
#include "crosspromo/Modes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KeloLib::KeloAds::CrossPromotion {

using GetNextAdDelegate = std::function<void(std::shared_ptr<CrossPromotionAd>)>;

// The long-lived catalogue of the maker's other games (the one kept across scene loads): takes the
// list as text, downloads the pictures one at a time in list order, and hands the ads out in order to
// the one waiting request. Also decides the launch screen's mode, gives its order of games, carries
// the switch that keeps the bubble field off, and leaves bubble mode on the back key.
class CrossPromotionManager : public engine::Component {
public:
    // The single catalogue; null when none exists.
    static CrossPromotionManager* GetInstance();

    // Appends the games of a list text ("N#link#picture#..."); sets IsInitialized only when the whole
    // text was read. A malformed text keeps the games read before the fault.
    void SetAds(const std::string& crossPromotionString);
    // Starts the downloads on the first call ever; `callback` becomes the one waiting request
    // (replacing an earlier one, which is then never called) and is served at once or after a download.
    void GetNextAd(GetNextAdDelegate callback);
    void RestartAdSequence() { _currentIndex = 0; }
    // The launch screen's mode from the splash settings; clears DeactivateBubbleCP where the ads are
    // switched off and the player is a spender.
    Modes CrossPromotionSplashMode(bool adsSwitchedOff);
    // "splash_crosspromotion_ad_order" split at every ";" (empty parts kept).
    std::vector<std::string> GetStringList() const;

    // Hides the info panel of every active bubble field, or clears its launched bubbles.
    void ExitBubbleMode();

    bool IsInitialized() const { return isInitialized; }
    bool DeactivateBubbleCP() const { return deactivateBubbleCP; }
    void setDeactivateBubbleCP(bool value) {
        deactivateBubbleCP = value;
        bubbleSwitchSet_ = true;
    }
    // The switch has been decided for this run (from the ads library's ads state or the splash mode).
    bool bubbleSwitchSet() const { return bubbleSwitchSet_; }

    const std::vector<std::shared_ptr<CrossPromotionAd>>& ads() const { return _adsList; }
    bool imagesDownloadStarted() const { return _imagesDownloadStarted; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Index of the next ad whose picture is fetched: the number of pictures ready.
    int _downloadIndex = 0;
    // Index of the next ad handed out; the bubble field sets it back to 0.
    int _currentIndex = 0;
    bool isInBubbleMode = false;

    static constexpr const char* kDefaultAdOrder = "TK7;VN4";

private:
    void ServeWaitingRequest();
    void DownloadNextAdImage();
    void ImageDownloadedCallback();
    // Hands the ads library's list over once its settings start-up is over (answer or cache).
    void TakeListFromAdsLibrary();

    static inline engine::Ref<CrossPromotionManager> s_instance;
    bool isInitialized = false;
    std::vector<std::shared_ptr<CrossPromotionAd>> _adsList;
    bool _imagesDownloadStarted = false;
    bool deactivateBubbleCP = true;
    GetNextAdDelegate _getNextAdCallback;
    bool listTaken_ = false;
    double nextListLook_ = 0; // unscaled time of the next look for the ads library's list
    bool bubbleSwitchSet_ = false;
    bool duplicate_ = false;
    // Lets a download finishing after this catalogue went away see that it did.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace KeloLib::KeloAds::CrossPromotion
