#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The ad network as the ads library uses it (the calls of the mobile ads SDK): a start with adapter
// statuses, a banner view, and full-screen ads of three kinds that are loaded, asked whether they can be
// shown, shown, and destroyed.
//
// Threads: every callback and event is delivered on a thread of the network's own, never inside the
// call that caused it; receivers move what touches game state to the main thread themselves. Load,
// Initialize, CanShowAd, Destroy and the banner's Show/Hide may be called from any thread; creating a
// banner view and showing a full-screen ad put things on the screen and belong to the main thread.

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, RewardedInterstitial = 3 };
inline constexpr std::size_t kAdFormatCount = 4;

inline const char* AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    }
    return "Unknown";
}

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// Start state of one adapter (mediation network) of the ad network.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    std::string name;
    State state = State::NotReady;
    std::string description;
};

inline const char* AdapterStateName(AdapterStatus::State state) {
    return state == AdapterStatus::State::Ready ? "Ready" : "NotReady";
}

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// Targeting of one ad request; the game sends none.
struct AdRequest {};

struct AdSize {
    int width = 320;
    int height = 50;
    // The anchored adaptive banner for the current orientation at `width` (device-independent pixels):
    // the full width, a height that grows with the screen between 50 and 90.
    static AdSize CurrentOrientationAnchoredAdaptive(int width, int screenHeight) {
        int h = screenHeight / 10;
        return {width > 0 ? width : 320, h < 50 ? 50 : h > 90 ? 90 : h};
    }
};

enum class AdPosition { Top, Bottom };

// A loaded interstitial, rewarded or rewarded interstitial ad.
class IFullScreenAd {
public:
    using RewardHandler = std::function<void(const Reward&)>;
    virtual ~IFullScreenAd() = default;

    virtual AdFormat format() const = 0;
    // True while the ad is loaded, not yet shown and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Main thread. Puts the ad on the screen; `onReward` (rewarded kinds) runs when the reward is earned.
    virtual void Show(RewardHandler onReward = nullptr) = 0;
    virtual void Destroy() = 0;
    // Called when the ad's full-screen content has closed after Show.
    virtual void SetOnAdFullScreenContentClosed(std::function<void()> handler) = 0;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // A loaded banner is on the screen unless hidden.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetOnBannerAdLoaded(std::function<void()> handler) = 0;
    virtual void SetOnBannerAdLoadFailed(std::function<void(const AdError&)> handler) = 0;
    // Loaded, not hidden and not destroyed.
    virtual bool IsVisible() const = 0;
    virtual bool IsDestroyed() const = 0;
};

class IAdNetwork {
public:
    using InitializationCallback = std::function<void(const std::vector<AdapterStatus>&)>;
    // Exactly one of `ad` and `error` is set.
    using LoadCallback = std::function<void(std::shared_ptr<IFullScreenAd> ad, const AdError* error)>;

    virtual ~IAdNetwork() = default;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Starts the network; `done` receives the start state of every adapter.
    virtual void Initialize(InitializationCallback done) = 0;
    // Main thread.
    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
    // `format` is one of the full-screen kinds.
    virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
    // Whether work the network took on (a start, a load, an ad's close or reward) has not answered yet;
    // it answers on its own threads, in real time. A network that cannot tell says false.
    virtual bool HasWorkInFlight() const { return false; }
};

} // namespace platform
