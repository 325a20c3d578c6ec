#pragma once
#include "platform/IAdNetwork.h"

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The desktop's ad network: our own house ads instead of a real one. Full-screen ads open an AdOverlay
// card in the window, the banner is an AdBannerStrip at the top. Loads succeed by a fill rate per kind
// (spread evenly: 0.5 fills every second request), can be made to fail, and answer after a latency.
// Every callback and event runs on the network's own thread, as a real SDK's do.
class LocalAdNetwork : public IAdNetwork {
public:
    struct Settings {
        // Share of loads that fill, per AdFormat, 0..1.
        std::array<double, kAdFormatCount> fillRate{1, 1, 1, 1};
        // Wall-clock delay before a start or load answers.
        double latencySeconds = 0;
        // False: Initialize never answers (a network that hangs in its start).
        bool startReports = true;
        std::vector<AdapterStatus> adapters{
            {"LocalAdNetwork", AdapterStatus::State::Ready, "House ads"},
        };
        float interstitialSeconds = 5; // until the card may be closed
        float rewardedSeconds = 15;    // the length of the video
        // Cards close by themselves once their countdown is over (for runs nobody watches).
        bool autoClose = false;
    };

    LocalAdNetwork();
    explicit LocalAdNetwork(Settings settings);
    // Stops the network's thread; events not delivered yet are dropped.
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(InitializationCallback done) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) override;
    void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request, LoadCallback done) override;
    // A callback is queued (its latency included) or running.
    bool HasWorkInFlight() const override;

    // Test hooks, from any thread; they apply to requests made afterwards.
    void SetFillRate(AdFormat format, double rate);
    // The next `count` loads of `format` fail with `message`, whatever the fill rate.
    void FailNextLoads(AdFormat format, int count, std::string message = "No fill.");
    void SetLatency(double seconds);
    void SetStartReports(bool reports);
    void SetCountdowns(float interstitialSeconds, float rewardedSeconds);
    void SetAutoClose(bool autoClose);
    Settings settings() const;

    // Blocks until every callback queued so far has run, those waiting for their latency included.
    void WaitIdle();

    // What happened, for tests.
    int LoadRequests(AdFormat format) const;
    int InitializeCalls() const;
    RequestConfiguration requestConfiguration() const;
    // The thread callbacks run on.
    std::thread::id CallbackThreadId() const;
    // The banner view created last, or null.
    std::shared_ptr<IBannerView> LastBannerView() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace platform
