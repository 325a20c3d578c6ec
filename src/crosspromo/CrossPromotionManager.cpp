/*
 * Keeps the catalogue of promoted games: it takes the list from the ads library once its settings
 * are settled, loads the pictures one after another and hands ready ads to whoever asks. Two
 * positions in _adsList do the work: _downloadIndex, below which the pictures have arrived, and
 * _currentIndex, the next ad to give out. A request and a finished picture can come in either
 * order, so both end in ServeWaitingRequest. It also picks the splash mode from the settings and
 * puts the bubbles away on the back key.
 */
#include "crosspromo/CrossPromotionManager.h"

#include "ads/KeloAdsManager.h"
#include "crosspromo/CrossPromoRunLog.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/PromoSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <charconv>

namespace KeloLib::KeloAds::CrossPromotion {

namespace {

// Always gives at least one part, so the callers may read part 0 even of an empty text. "2#a##"
// gives "2", "a", "" and "".
std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

bool ParseCount(const std::string& field, int& out) {
    const char* end = field.data() + field.size();
    // The whole field must be a number that fits an int: "12" passes, while "12x", " 12" and an
    // overflowing value are refused.
    auto [ptr, ec] = std::from_chars(field.data(), end, out);
    return ec == std::errc() && ptr == end && !field.empty();
}

} // namespace

CrossPromotionManager* CrossPromotionManager::GetInstance() { return s_instance.get(); }

void CrossPromotionManager::Awake() {
    // The first manager stays; one arriving with a later scene removes its own object. duplicate_
    // marks it so that its OnDestroy leaves s_instance alone.
    if (s_instance && s_instance.get() != this) {
        duplicate_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = engine::Ref<CrossPromotionManager>(this);
    engine::DontDestroyOnLoad(&gameObject());
    isInitialized = false;
    _adsList.clear();
    isInBubbleMode = false;
}

void CrossPromotionManager::OnDestroy() {
    *alive_ = false;
    if (!duplicate_ && s_instance.get() == this) s_instance.reset();
}

void CrossPromotionManager::Update() {
    if (listTaken_) return;
    // Without an ads manager (a run opened in a chosen scene) the lookup searches every object: ask a
    // few times a second, not every frame.
    const double now = engine::Time::unscaledTime();
    if (now < nextListLook_) return;
    nextListLook_ = now + 0.25;
    TakeListFromAdsLibrary();
}

void CrossPromotionManager::TakeListFromAdsLibrary() {
    Marlo::KeloAds::KeloAdsManager* manager = Marlo::KeloAds::KeloAdsManager::GetInstance();
    if (!manager || !manager->settingsSettled()) return;
    // Set before the list is looked at: the list is taken once, and an empty one is not asked for
    // again.
    listTaken_ = true;
    // The bubble field runs only while the ads library's own ads are off.
    setDeactivateBubbleCP(manager->IsAdsEnabled());
    const std::string list = manager->crossPromotion().GetCrossPromotionAds();
    if (!list.empty()) SetAds(list);
}

// The text is a count followed by link and picture pairs, as in "2#L1#P1#L2#P2": game 0 reads
// fields 1 and 2, game 1 fields 3 and 4. Ads are added to those already listed. A count that is
// negative or no number changes nothing.
void CrossPromotionManager::SetAds(const std::string& crossPromotionString) {
    const std::vector<std::string> fields = SplitKeepEmpty(crossPromotionString, '#');
    int count = 0;
    if (!ParseCount(fields[0], count) || count < 0) return;
    for (int k = 0; k < count; ++k) {
        const std::size_t link = 2 * static_cast<std::size_t>(k) + 1, picture = link + 1;
        if (picture >= fields.size()) return; // fewer games than announced: the rest are skipped
        _adsList.push_back(std::make_shared<CrossPromotionAd>(fields[link], fields[picture]));
    }
    isInitialized = true;
    CrossPromoRunLog::AdsListed(static_cast<int>(_adsList.size()));
}

// The first request starts the downloads. Only one request can wait: a newer callback replaces an
// older one that has not been served.
void CrossPromotionManager::GetNextAd(GetNextAdDelegate callback) {
    if (!_imagesDownloadStarted) {
        _imagesDownloadStarted = true;
        DownloadNextAdImage();
    }
    _getNextAdCallback = std::move(callback);
    ServeWaitingRequest();
}

void CrossPromotionManager::ServeWaitingRequest() {
    if (!_getNextAdCallback) return;
    // Past the end of the list the request is kept, not answered with null; it also stays waiting
    // while the next picture is still loading.
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_adsList.size())) return;
    std::shared_ptr<CrossPromotionAd> ad = _adsList[static_cast<std::size_t>(_currentIndex)];
    if (!ad->IsAvailable()) return;
    ++_currentIndex;
    // Cleared before the call: the callback may well ask for the next ad at once.
    GetNextAdDelegate callback = std::move(_getNextAdCallback);
    _getNextAdCallback = nullptr;
    callback(std::move(ad));
}

void CrossPromotionManager::DownloadNextAdImage() {
    if (_downloadIndex < 0 || _downloadIndex >= static_cast<int>(_adsList.size())) return;
    // The download may outlast this manager. The callback looks at the weakly held flag first,
    // which OnDestroy sets to false, and so does not use a dead `this`.
    std::weak_ptr<bool> alive = alive_;
    _adsList[static_cast<std::size_t>(_downloadIndex)]->DownloadImage([this, alive] {
        if (auto a = alive.lock(); a && *a) ImageDownloadedCallback();
    });
}

void CrossPromotionManager::ImageDownloadedCallback() {
    if (_downloadIndex < 0 || _downloadIndex >= static_cast<int>(_adsList.size())) return;
    auto it = _adsList.begin() + _downloadIndex;
    // With A, B, C and _downloadIndex 1, a picture for B moves the index to 2. A failure removes
    // B, leaving A, C with the index still 1, now naming C. Ads already given out lie before that
    // place, so _currentIndex stays right.
    if ((*it)->IsAvailable()) {
        ++_downloadIndex;
        CrossPromoRunLog::PictureReady();
    } else {
        CrossPromoRunLog::PictureFailed((*it)->imageUrl());
        _adsList.erase(it); // _downloadIndex now names the next one
    }
    // The waiting request is served before the next download begins; the chain ends when the index
    // reaches the end of the list.
    ServeWaitingRequest();
    DownloadNextAdImage();
}

Modes CrossPromotionManager::CrossPromotionSplashMode(bool adsSwitchedOff) {
    const bool e = PromoSettings::GetInt("splash_crosspromotion_enabled", 0) != 0;
    const bool i = PromoSettings::GetInt("splash_enable_interstitial", 0) != 0;
    const bool s = PromoSettings::GetInt("crosspromotion_spenders", 0) != 0;
    Modes mode;
    // With ads switched off an interstitial is never chosen: the splash promotes games only if
    // both crosspromotion_spenders and splash_crosspromotion_enabled are set. The spenders setting
    // alone still lets the bubble field run.
    if (adsSwitchedOff) {
        if (s) setDeactivateBubbleCP(false);
        mode = s && e ? Modes::CrossPromotion : Modes::None;
    } else if (e) {
        mode = i ? Modes::BothAds : Modes::CrossPromotion;
    } else {
        mode = i ? Modes::Interstitial : Modes::None;
    }
    CrossPromoRunLog::SplashMode(mode);
    return mode;
}

void CrossPromotionManager::ExitBubbleMode() {
    for (CrossPromotionController* field : engine::FindObjectsOfType<CrossPromotionController>(false)) {
        // An open info panel takes the first press; the bubbles go at the next one.
        if (field->InfoPanelShown()) {
            field->InfoPanelActive(false);
        } else {
            engine::Log::Info("CrossPromotion: the back key puts the bubbles away");
            // The same pair of calls as a touch on the background and its release, so the bubbles
            // fade and the collider goes off as well.
            field->OnBackgroundTouch();
            field->OnBackgroundRelease();
        }
    }
}

std::vector<std::string> CrossPromotionManager::GetStringList() const {
    // Empty entries are kept, so a closing ';' adds an empty last one.
    return SplitKeepEmpty(PromoSettings::GetString("splash_crosspromotion_ad_order", kDefaultAdOrder), ';');
}

} // namespace KeloLib::KeloAds::CrossPromotion
