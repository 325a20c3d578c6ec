/*
 * Answers ad requests inside the process: starts and loads get their outcome after a set latency,
 * as the settings decide, and what is to be seen goes to AdOverlay and AdBannerStrip. Starts,
 * loads, rewards and closes become callbacks in Core's queue, run in due order by a worker thread,
 * or by a browser timer under Emscripten. The queue, settings and counters share Core's one mutex,
 * which is released while a callback runs, so a handler may call the network again. Ads, banner
 * views and queued callbacks hold Core weakly and do nothing once it is gone.
 */
#include "platform/LocalAdNetwork.h"

#include "engine/core/Log.h"
#include "platform/AdBannerStrip.h"
#include "platform/AdOverlay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

using Clock = std::chrono::steady_clock;

// The network's thread and its queue of timed callbacks, shared with the ads it hands out so that an ad
// outliving the network only finds the network gone.
struct LocalAdNetwork::Core {
    explicit Core(Settings s) : settings(std::move(s)) {}

    // Guards the fields below that change after the start. It is not recursive, so Latency, Fill
    // and Post must be called without it held.
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Signalled when the worker finds the queue empty and when it stops; WaitIdle sleeps on it.
    std::condition_variable idle;
    // Due time, then order of posting.
    std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> queue;
    std::uint64_t nextSeq = 0;
    // True while a callback runs with the lock released. It has already left the queue by then, so
    // an empty queue alone does not mean idle.
    bool running = false;
    bool stopping = false;
    std::thread worker;
    std::thread::id workerId;

    Settings settings;
    // Per format, the part of a fill saved up by earlier loads; see Fill.
    std::array<double, kAdFormatCount> fillCredit{};
    std::array<int, kAdFormatCount> failNext{};
    std::array<std::string, kAdFormatCount> failMessage;
    std::array<int, kAdFormatCount> loadRequests{};
    int initializeCalls = 0;
    RequestConfiguration configuration;
    std::weak_ptr<IBannerView> lastBanner;
    std::weak_ptr<Core> self; // for the browser's timers, which may fire after the network is gone

    void Start() {
#ifdef __EMSCRIPTEN__
        workerId = std::this_thread::get_id();
#else
        // The thread may run before its id is stored, so the id is written under the lock that its
        // readers take.
        worker = std::thread([this] { Run(); });
        std::lock_guard lock(mutex);
        workerId = worker.get_id();
#endif
    }

    // Drops the callbacks still queued without running them and waits for one already running to
    // end. With a worker thread this must not be called from a callback, since the worker would
    // then join itself.
    void Stop() {
        // Declared outside the locked block so that the dropped callbacks are destroyed after the
        // join with the mutex free; what they captured may run destructors of its own. It also
        // keeps alive the due time the worker may be waiting on by reference.
        decltype(queue) dropped;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(queue);
        }
        wake.notify_all();
        idle.notify_all();
        if (worker.joinable()) worker.join();
    }

    // Queues `fn` to run after the delay; a negative delay counts as zero. After Stop the callback
    // is discarded silently, so a caller must not count on an answer.
    void Post(double delaySeconds, std::function<void()> fn) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
            // The sequence number keeps callbacks with the same due time in posting order.
            queue.emplace(std::make_pair(due, nextSeq++), std::move(fn));
        }
#ifdef __EMSCRIPTEN__
        ScheduleTick(delaySeconds);
#else
        // The new callback may be due before the one the worker is sleeping towards, so it has to
        // look at the head of the queue again.
        wake.notify_all();
#endif
    }

#ifdef __EMSCRIPTEN__
    // A browser page has one thread: its timer runs what is due between frames, as the network's own
    // thread would, and the game still hears of it through the dispatcher.
    void ScheduleTick(double delaySeconds) {
        // The timer's C callback carries only a plain pointer, so the weak reference travels on
        // the heap and is freed by the unique_ptr when the timer fires, whether or not the core
        // still exists.
        auto* holder = new std::weak_ptr<Core>(self);
        emscripten_async_call(
            [](void* p) {
                std::unique_ptr<std::weak_ptr<Core>> h(static_cast<std::weak_ptr<Core>*>(p));
                if (std::shared_ptr<Core> core = h->lock()) core->RunQueued(false);
            },
            holder, static_cast<int>(std::max(0.0, delaySeconds) * 1000));
    }

    // Runs the callbacks queued now, in order: those that are due, or all of them.
    void RunQueued(bool evenIfNotDue) {
        std::unique_lock lock(mutex);
        // Checked afresh each round because a callback may post more work or stop the network;
        // with `evenIfNotDue`, callbacks posted meanwhile run too.
        while (!stopping && !queue.empty()) {
            if (!evenIfNotDue && queue.begin()->first.first > Clock::now()) break;
            RunFirst(lock);
        }
    }
#endif

    // Runs the first queued callback with the lock released, and takes the lock again.
    void RunFirst(std::unique_lock<std::mutex>& lock) {
        auto first = queue.begin();
        // Taken out of the queue before the lock is released, since Post and Stop may change the
        // queue while the callback runs.
        std::function<void()> fn = std::move(first->second);
        queue.erase(first);
        running = true;
        lock.unlock();
        fn();
        lock.lock();
        running = false;
    }

    double Latency() const {
        std::lock_guard lock(mutex);
        return settings.latencySeconds;
    }

    // Decides one load of `format` now: filled, or the reason it was not.
    bool Fill(AdFormat format, std::string& error) {
        std::lock_guard lock(mutex);
        const std::size_t i = static_cast<std::size_t>(format);
        // Forced failures come first and leave the credit alone, so the fill pattern resumes where
        // it was once they are used up.
        if (failNext[i] > 0) {
            --failNext[i];
            error = failMessage[i];
            return false;
        }
        // Credit builds up by the fill rate and each fill spends one, so any rate spreads evenly.
        fillCredit[i] += std::clamp(settings.fillRate[i], 0.0, 1.0);
        // At rate 0.4 the credit goes 0.4, 0.8, 1.2 (fill, 0.2 left), 0.6, 1.0 (fill): two loads
        // in five. The small tolerance absorbs rounding: ten additions of 0.1 come to slightly
        // less than 1, yet the tenth load must fill.
        if (fillCredit[i] >= 1 - 1e-9) {
            fillCredit[i] -= 1;
            return true;
        }
        error = "No fill.";
        return false;
    }

    // The worker's loop. After each wait it starts over, because a wake-up may mean a stop, an
    // earlier callback or nothing at all.
    void Run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (queue.empty()) {
                idle.notify_all();
                wake.wait(lock);
                continue;
            }
            auto first = queue.begin();
            if (first->first.first > Clock::now()) {
                wake.wait_until(lock, first->first.first);
                continue;
            }
            RunFirst(lock);
        }
        idle.notify_all();
    }

    // Returns once the queue is empty and no callback is running, or the network stops. Work
    // posted by callbacks is waited for as well. A callback must not call it: `running` stays true
    // until that callback returns.
    void WaitIdle() {
#ifdef __EMSCRIPTEN__
        RunQueued(true); // nothing else could run them while this waits
#endif
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return stopping || (queue.empty() && !running); });
    }
};

namespace {

bool RewardedKind(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

// One showing of a full-screen ad. It must be owned by a shared_ptr, as Load creates it, because
// Show takes a weak reference to itself.
class LocalFullScreenAd : public IFullScreenAd, public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    LocalFullScreenAd(std::weak_ptr<LocalAdNetwork::Core> core, AdFormat format, std::string adUnitId)
        : core_(std::move(core)), format_(format), adUnitId_(std::move(adUnitId)) {}

    AdFormat format() const override { return format_; }
    bool CanShowAd() const override { return !shown_ && !destroyed_; }

    void Show(RewardHandler onReward) override {
        if (!CanShowAd()) {
            engine::Log::Warning(std::string("LocalAdNetwork: ") + AdFormatName(format_) +
                                 (destroyed_ ? " shown after it was destroyed" : " shown twice") + "; ignored");
            return;
        }
        std::shared_ptr<LocalAdNetwork::Core> core = core_.lock();
        if (!core) return;
        // Set before the overlay opens and never cleared, so an ad can be shown once; the next
        // showing needs a new load.
        shown_ = true;
        AdOverlay::Options o;
        o.format = format_;
        o.adUnitId = adUnitId_;
        {
            // Countdown and auto-close are read at the moment of showing, so a setting changed
            // after the load still applies, but not one changed while the ad is open.
            std::lock_guard lock(core->mutex);
            o.countdownSeconds =
                RewardedKind(format_) ? core->settings.rewardedSeconds : core->settings.interstitialSeconds;
            o.autoClose = core->settings.autoClose;
        }
        std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
        if (RewardedKind(format_) && onReward) {
            o.onCompleted = [weakCore = core_, onReward] {
                // Posted rather than called, so the reward handler runs as a network callback and
                // not inside the overlay's call. The reward is the same for each ad: one "coins".
                if (auto c = weakCore.lock()) c->Post(0, [onReward] { onReward(Reward{"coins", 1}); });
            };
        }
        // Reports the close only if the caller still holds the ad, so the ad must be kept until
        // its closed handler has run.
        o.onClosed = [weakCore = core_, self](bool) {
            auto c = weakCore.lock();
            auto ad = self.lock();
            if (!c || !ad) return;
            std::function<void()> handler;
            {
                // The handler is looked up at closing time, so one set after Show still counts. It
                // is copied out so that the ad's lock is released before Post takes the core's.
                std::lock_guard lock(ad->mutex_);
                handler = ad->onClosed_;
            }
            if (handler) c->Post(0, handler);
        };
        AdOverlay::Open(std::move(o));
    }

    // Only bars a later Show. An overlay already open is not closed by this, and its closed
    // handler still runs while the ad object lives.
    void Destroy() override { destroyed_ = true; }

    void SetOnAdFullScreenContentClosed(std::function<void()> handler) override {
        std::lock_guard lock(mutex_);
        onClosed_ = std::move(handler);
    }

private:
    std::weak_ptr<LocalAdNetwork::Core> core_;
    AdFormat format_;
    std::string adUnitId_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
    std::mutex mutex_;
    std::function<void()> onClosed_;
};

class LocalBannerView : public IBannerView {
public:
    LocalBannerView(std::weak_ptr<LocalAdNetwork::Core> core, std::string adUnitId)
        : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}

    // Counts the request at once but decides its outcome after the latency, on the network's
    // thread.
    void LoadAd(const AdRequest&) override {
        std::shared_ptr<LocalAdNetwork::Core> core = core_.lock();
        if (!core || destroyed_) return;
        {
            std::lock_guard lock(core->mutex);
            ++core->loadRequests[static_cast<int>(AdFormat::Banner)];
        }
        std::weak_ptr<LocalBannerView> self = self_;
        core->Post(core->Latency(), [weakCore = core_, self] {
            auto c = weakCore.lock();
            auto view = self.lock();
            // Asked again because the view may have been destroyed or released during the latency;
            // neither handler is called then.
            if (!c || !view || view->destroyed_) return;
            std::string error;
            const bool filled = c->Fill(AdFormat::Banner, error);
            std::function<void()> loaded;
            std::function<void(const AdError&)> failed;
            {
                // Handlers are copied under the lock and called without it, so a handler may
                // replace the handlers without deadlock.
                std::lock_guard lock(view->mutex_);
                loaded = view->onLoaded_;
                failed = view->onFailed_;
            }
            if (filled) {
                // Set before the handler runs, so IsVisible already counts the banner as loaded
                // there. A later failed load does not clear it: the banner stays visible.
                view->loaded_ = true;
                if (loaded) loaded();
            } else if (failed) {
                failed(AdError{3, error});
            }
        });
    }
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void Destroy() override { destroyed_ = true; }
    void SetOnBannerAdLoaded(std::function<void()> handler) override {
        std::lock_guard lock(mutex_);
        onLoaded_ = std::move(handler);
    }
    void SetOnBannerAdLoadFailed(std::function<void(const AdError&)> handler) override {
        std::lock_guard lock(mutex_);
        onFailed_ = std::move(handler);
    }
    bool IsVisible() const override { return loaded_ && !hidden_ && !destroyed_; }
    bool IsDestroyed() const override { return destroyed_; }

    // Set by CreateBannerView before the view is handed out. Were it empty, LoadAd's callback
    // could not reach the view and no load would be answered.
    std::weak_ptr<LocalBannerView> self_;

private:
    std::weak_ptr<LocalAdNetwork::Core> core_;
    std::string adUnitId_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> hidden_{false}; // a loaded banner shows unless hidden
    std::atomic<bool> destroyed_{false};
    std::mutex mutex_;
    std::function<void()> onLoaded_;
    std::function<void(const AdError&)> onFailed_;
};

} // namespace

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Settings{}) {}

LocalAdNetwork::LocalAdNetwork(Settings settings) : core_(std::make_shared<Core>(std::move(settings))) {
    // Core cannot get a weak reference to itself in its own constructor, as no shared_ptr owns it
    // yet. Browser timers copy this one, so it must be set before the first Post.
    core_->self = core_;
    core_->Start();
}

LocalAdNetwork::~LocalAdNetwork() { core_->Stop(); }

void LocalAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(core_->mutex);
    core_->configuration = configuration;
}

void LocalAdNetwork::Initialize(InitializationCallback done) {
    std::vector<AdapterStatus> adapters;
    bool reports;
    {
        std::lock_guard lock(core_->mutex);
        ++core_->initializeCalls;
        adapters = core_->settings.adapters;
        // When start reports are off, the call is counted but `done` never runs, as with a network
        // that never finishes starting.
        reports = core_->settings.startReports;
    }
    if (!reports || !done) return;
    // Outside the locked block because Latency and Post lock the same mutex. The adapter list is a
    // copy taken at the call.
    core_->Post(core_->Latency(), [done, adapters] { done(adapters); });
}

std::shared_ptr<IBannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                              AdPosition position) {
    auto view = std::make_shared<LocalBannerView>(core_, adUnitId);
    view->self_ = view;
    // The strip gets a weak reference, as does `lastBanner`, so the caller must keep the returned
    // view for the banner to live on.
    AdBannerStrip::Create(std::weak_ptr<const IBannerView>(view), size, position);
    std::lock_guard lock(core_->mutex);
    core_->lastBanner = view;
    return view;
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId, const AdRequest&, LoadCallback done) {
    if (format == AdFormat::Banner) {
        engine::Log::Error("LocalAdNetwork: banners load through their banner view");
        // `done` is not called here, and the request is not counted.
        return;
    }
    {
        std::lock_guard lock(core_->mutex);
        ++core_->loadRequests[static_cast<std::size_t>(format)];
    }
    std::weak_ptr<Core> weakCore = core_;
    core_->Post(core_->Latency(), [weakCore, format, adUnitId, done] {
        auto core = weakCore.lock();
        // Without a callback the load ends before Fill, so it uses up neither credit nor a forced
        // failure.
        if (!core || !done) return;
        std::string error;
        if (core->Fill(format, error)) {
            done(std::make_shared<LocalFullScreenAd>(weakCore, format, adUnitId), nullptr);
        } else {
            AdError e{3, error};
            // The error lives on this stack frame: a receiver that needs it after returning must
            // copy it.
            done(nullptr, &e);
        }
    });
}

void LocalAdNetwork::SetFillRate(AdFormat format, double rate) {
    std::lock_guard lock(core_->mutex);
    core_->settings.fillRate[static_cast<std::size_t>(format)] = rate;
    // Starts the pattern afresh. With 0.9 left over, a new rate of 0.5 would fill the very next
    // load; from zero it fills the second.
    core_->fillCredit[static_cast<std::size_t>(format)] = 0;
}

// Replaces the earlier count and message instead of adding to them; zero or less cancels forced
// failures. Loads still waiting out their latency are affected too, since Fill decides when they
// come due.
void LocalAdNetwork::FailNextLoads(AdFormat format, int count, std::string message) {
    std::lock_guard lock(core_->mutex);
    core_->failNext[static_cast<std::size_t>(format)] = count;
    core_->failMessage[static_cast<std::size_t>(format)] = std::move(message);
}

void LocalAdNetwork::SetLatency(double seconds) {
    std::lock_guard lock(core_->mutex);
    // Applies to later requests; callbacks already queued keep their due time.
    core_->settings.latencySeconds = seconds;
}

void LocalAdNetwork::SetStartReports(bool reports) {
    std::lock_guard lock(core_->mutex);
    core_->settings.startReports = reports;
}

void LocalAdNetwork::SetCountdowns(float interstitialSeconds, float rewardedSeconds) {
    std::lock_guard lock(core_->mutex);
    core_->settings.interstitialSeconds = interstitialSeconds;
    core_->settings.rewardedSeconds = rewardedSeconds;
}

void LocalAdNetwork::SetAutoClose(bool autoClose) {
    std::lock_guard lock(core_->mutex);
    core_->settings.autoClose = autoClose;
}

LocalAdNetwork::Settings LocalAdNetwork::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

void LocalAdNetwork::WaitIdle() { core_->WaitIdle(); }

// Counts queued callbacks that are not yet due. An ad open on the screen does not count until its
// reward or close has been posted.
bool LocalAdNetwork::HasWorkInFlight() const {
    std::lock_guard lock(core_->mutex);
    return !core_->queue.empty() || core_->running;
}

int LocalAdNetwork::LoadRequests(AdFormat format) const {
    std::lock_guard lock(core_->mutex);
    return core_->loadRequests[static_cast<std::size_t>(format)];
}

int LocalAdNetwork::InitializeCalls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initializeCalls;
}

RequestConfiguration LocalAdNetwork::requestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->configuration;
}

// The worker's id, or under Emscripten the id of the thread that created the network.
std::thread::id LocalAdNetwork::CallbackThreadId() const {
    std::lock_guard lock(core_->mutex);
    return core_->workerId;
}

// Null when no banner was created or the newest one has been released; a destroyed banner is still
// returned while someone holds it.
std::shared_ptr<IBannerView> LocalAdNetwork::LastBannerView() const {
    std::lock_guard lock(core_->mutex);
    return core_->lastBanner.lock();
}

} // namespace platform
