#include "engine/net/WebRequests.h"

#include "engine/app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Enough to overlap a config fetch with a few images without hammering one server.
constexpr std::size_t kMaxActiveTransfers = 4;
// How long the worker sleeps in curl when nothing wakes it; only bounds how late curl's own timers run.
constexpr int kPollMilliseconds = 1000;

// The first outcome is kept for the life of the process, so a failed init is not tried again.
// call_once also makes a second thread wait until the first has finished.
bool InitCurlOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        ok = rc == CURLE_OK;
        if (!ok) Log::Error(std::string("WebRequests: curl_global_init failed: ") + curl_easy_strerror(rc));
    });
    return ok;
}

// curl reads a timeout of 0 as "no limit", so zero, negative and NaN become the shortest real one.
long TimeoutMs(double seconds) {
    const double ms = seconds * 1000.0;
    // Written as a negation because every comparison with NaN is false, which sends NaN here too.
    // 0.0004 s is 0.4 ms and also becomes 1.
    if (!(ms >= 1.0)) return 1;
    // Capped before the conversion, as long has only 32 bits on Windows. Infinity lands here as
    // well.
    if (ms > 1e9) return 1000000000L;
    return long(std::lround(ms));
}

std::string TooLargeError(std::size_t maxBytes) {
    return "response larger than " + std::to_string(maxBytes) + " bytes, aborted";
}

// Holds copies of all the worker needs to start a request, so it never reads the caller's
// arguments or the shared user agent.
struct Job {
    RequestId id = 0;
    std::string url;
    WebRequestOptions opts;
    bool image = false;
    std::string userAgent;
};

// One request as the owner's thread sees it, from Get until delivery.
struct Entry {
    RequestId id = 0;
    std::string url;
    // Get fills this one and GetImage the other; Pump chooses by which of them is set, and
    // delivers silently when neither is.
    WebRequests::TextDone textDone;
    WebRequests::ImageDone imageDone;
    bool done = false;
    bool logged = false; // the failure was already logged when it happened
    WebResponse response;
    Image image;
};

// One running curl transfer; lives on the worker only.
struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    bool image = false;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    // curl writes its message here through the pointer given in Start, so the buffer has to
    // outlive the easy handle.
    char error[CURL_ERROR_SIZE] = {};
};

// Called by curl on the worker, possibly many times per response, with one piece of the body each
// time.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // The body never grows past maxBytes, so the subtraction below cannot wrap. With a limit of 10
    // and 7 bytes held, a piece of 3 is taken and a piece of 4 aborts.
    const size_t n = size * count;
    // Returning less than n makes curl abort with CURLE_WRITE_ERROR.
    if (n > t->maxBytes - t->body.size()) {
        // Lets Finish name the size limit instead of curl's general write error.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

} // namespace

struct WebRequests::State {
    mutable std::mutex mutex;
    std::deque<Job> queue;     // not started yet, request order
    std::deque<Entry> entries; // not delivered yet, ascending ids
    RequestId nextId = 1;
    std::string userAgent = DefaultUserAgent();
    bool stopping = false;
    bool pumping = false; // owner's thread only

    // Set before the worker starts and not reassigned, so both threads read it without the lock.
    // While the worker runs, curl_multi_wakeup is the one call the owner's thread makes on it.
    CURLM* multi = nullptr;
    std::thread worker;

    // Worker only.
    std::vector<std::unique_ptr<Transfer>> active;
    // Jobs taken off the queue under the lock, to be started once it is released.
    std::vector<Job> starting;

    // Call with the mutex held. Binary search works because Add issues ids and appends entries
    // under one lock, and removals keep the order.
    std::deque<Entry>::iterator FindIt(RequestId id) {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, RequestId key) { return e.id < key; });
        return it != entries.end() && it->id == id ? it : entries.end();
    }
    // The pointer holds only while the mutex stays locked, since Pump and Cancel remove entries.
    Entry* Find(RequestId id) {
        auto it = FindIt(id);
        return it != entries.end() ? &*it : nullptr;
    }

    RequestId Add(const std::string& url, const WebRequestOptions& opts, bool image, TextDone textDone,
                  ImageDone imageDone);
    void Run();
    // False means the request has already been completed with an error.
    bool Start(Job& job);
    void Finish(Transfer& t, CURLcode result);
    void Complete(RequestId id, WebResponse response, Image image);
    void Drop(std::size_t index);
};

RequestId WebRequests::State::Add(const std::string& url, const WebRequestOptions& opts, bool image, TextDone textDone,
                                  ImageDone imageDone) {
    Entry entry;
    entry.url = url;
    entry.textDone = std::move(textDone);
    entry.imageDone = std::move(imageDone);
    bool refused = false;
    if (!IsHttpUrl(url)) {
        entry.done = true;
        entry.response.error = "unsupported URL, only http and https are fetched";
        entry.logged = refused = true;
    } else if (!multi) {
        entry.done = true;
        entry.response.error = "web requests are unavailable (curl failed to start)";
    }
    RequestId id = 0;
    {
        std::lock_guard lock(mutex);
        id = nextId++;
        entry.id = id;
        if (!entry.done) queue.push_back(Job{id, url, opts, image, userAgent});
        entries.push_back(std::move(entry));
    }
    if (refused)
        Log::Error("WebRequests: refused \"" + url + "\": only http and https URLs are fetched");
    else if (multi)
        curl_multi_wakeup(multi);
    return id;
}

bool WebRequests::State::Start(Job& job) {
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->image = job.image;
    t->maxBytes = job.opts.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        WebResponse r;
        r.error = "could not create a curl transfer";
        Complete(job.id, std::move(r), {});
        return false;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Signals would hit whichever thread of the game happens to run; timeouts then rely on curl's own timers.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, TimeoutMs(job.opts.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, TimeoutMs(job.opts.timeoutSeconds));
    // Refuses early when the server announces the size; the write callback catches the rest.
    if (job.opts.maxBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.opts.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, job.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    const CURLMcode rc = curl_multi_add_handle(multi, e);
    if (rc != CURLM_OK) {
        curl_easy_cleanup(e);
        WebResponse r;
        r.error = std::string("could not start the transfer: ") + curl_multi_strerror(rc);
        Complete(job.id, std::move(r), {});
        return false;
    }
    active.push_back(std::move(t));
    return true;
}

// Runs without the lock, so decoding a large image does not hold up the owner's thread.
void WebRequests::State::Finish(Transfer& t, CURLcode result) {
    WebResponse r;
    Image image;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the general error case, because an abort by OnWrite also arrives as a failed
    // result.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.status = status;
        r.error = TooLargeError(t.maxBytes);
    } else if (result != CURLE_OK) {
        // The status is left at 0 here, even if headers had arrived before the transfer broke off.
        r.error = t.error[0] ? t.error : curl_easy_strerror(result);
    } else {
        r.status = status;
        r.text = std::move(t.body);
        // After redirects this is the status of the last answer. 204 is ok, 304 is not.
        r.ok = status >= 200 && status < 300;
        if (!r.ok) {
            r.error = "HTTP " + std::to_string(status);
        } else if (t.image) {
            image = Image::Decode(r.text, &r.error);
            r.ok = image.valid();
            // The decoded pixels are what the caller wants; keep the raw bytes only to explain a failure.
            if (r.ok) std::string().swap(r.text);
        }
    }
    Complete(t.id, std::move(r), std::move(image));
}

// Response, image and done change under one lock, so Pump never sees a half-written result. Call
// it without holding the mutex, which is not recursive.
void WebRequests::State::Complete(RequestId id, WebResponse response, Image image) {
    std::lock_guard lock(mutex);
    if (Entry* entry = Find(id)) { // absent when cancelled meanwhile
        entry->response = std::move(response);
        entry->image = std::move(image);
        entry->done = true;
    }
}

// The order matters: curl wants the handle out of the multi handle before cleanup, and the
// Transfer must live until then because curl points into it.
void WebRequests::State::Drop(std::size_t index) {
    curl_multi_remove_handle(multi, active[index]->easy);
    curl_easy_cleanup(active[index]->easy);
    active.erase(active.begin() + std::ptrdiff_t(index));
}

// The worker drives every transfer with one curl multi handle: nothing here blocks for long,
// so Cancel and shutdown take effect as soon as curl_multi_wakeup interrupts the poll.
void WebRequests::State::Run() {
    std::vector<std::size_t> cancelled;
    while (true) {
        cancelled.clear();
        {
            std::lock_guard lock(mutex);
            // Transfers still in flight are then dropped below the loop, on this thread and
            // without a Complete.
            if (stopping) break;
            for (std::size_t i = 0; i < active.size(); ++i)
                if (!Find(active[i]->id)) cancelled.push_back(i);
            // Cancelled transfers already count as free: with 4 active and 1 of them cancelled, 4
            // - (4 - 1) lets one job start.
            std::size_t slots = kMaxActiveTransfers - (active.size() - cancelled.size());
            while (slots > 0 && !queue.empty()) {
                starting.push_back(std::move(queue.front()));
                queue.pop_front();
                --slots;
            }
        }
        // Goes from the highest index down, since an erase shifts those after it: with 1 and 3
        // cancelled, dropping 3 first leaves 1 in place.
        for (auto it = cancelled.rbegin(); it != cancelled.rend(); ++it) Drop(*it);
        // Must run unlocked, as a failing Start calls Complete, which locks. A job cancelled since
        // the lock was released still starts, and the next pass drops it.
        for (Job& job : starting) Start(job);
        starting.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        bool finished = false;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result; // msg dies with the handle's removal
            char* priv = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
            auto* t = reinterpret_cast<Transfer*>(priv);
            // Needs the easy handle for the status and the Transfer for the body, so it comes
            // before Drop frees both.
            Finish(*t, result);
            auto it = std::find_if(active.begin(), active.end(), [t](auto& a) { return a.get() == t; });
            Drop(std::size_t(it - active.begin()));
            finished = true;
        }
        // A finished transfer frees a slot: start the next queued one without sleeping first.
        if (!finished) curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    while (!active.empty()) Drop(active.size() - 1);
}

// When curl cannot be set up, multi stays null and no worker starts; the object still accepts
// requests, and each one fails through Pump.
WebRequests::WebRequests() : state_(std::make_unique<State>()) {
    if (!InitCurlOnce()) return;
    state_->multi = curl_multi_init();
    if (!state_->multi) {
        Log::Error("WebRequests: curl_multi_init failed, every request will fail");
        return;
    }
    // Started last because Run uses multi at once. The raw pointer stays good since the destructor
    // joins the thread before State is freed.
    state_->worker = std::thread([s = state_.get()] { s->Run(); });
}

WebRequests::~WebRequests() {
    if (!state_->multi) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    // Follows the flag, so the worker sees it on waking instead of sleeping out its poll.
    curl_multi_wakeup(state_->multi);
    if (state_->worker.joinable()) state_->worker.join();
    // The worker dropped its transfers before it ended, so no easy handle is attached any more.
    curl_multi_cleanup(state_->multi);
}

RequestId WebRequests::Get(const std::string& url, WebRequestOptions opts, TextDone done) {
    return state_->Add(url, opts, false, std::move(done), {});
}

RequestId WebRequests::GetImage(const std::string& url, WebRequestOptions opts, ImageDone done) {
    return state_->Add(url, opts, true, {}, std::move(done));
}

bool WebRequests::Cancel(RequestId id) {
    Entry removed; // its callbacks are destroyed outside the lock
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->FindIt(id);
        if (it == state_->entries.end()) return false;
        removed = std::move(*it);
        state_->entries.erase(it);
        auto& q = state_->queue;
        // A waiting job never starts. If the worker has already taken it, the missing entry makes
        // Run drop the transfer.
        q.erase(std::remove_if(q.begin(), q.end(), [id](const Job& j) { return j.id == id; }), q.end());
    }
    if (state_->multi) curl_multi_wakeup(state_->multi); // abort the transfer if it runs
    return true;
}

void WebRequests::Pump() {
    State& s = *state_;
    if (s.pumping) return; // a callback called Pump
    s.pumping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{s.pumping};

    RequestId last = 0;
    {
        std::lock_guard lock(s.mutex);
        last = s.nextId - 1;
    }
    while (true) {
        Entry entry;
        {
            // The first finished one in request order; one still running holds nothing back. Taken one
            // at a time, so a callback that cancels a later request is obeyed.
            std::lock_guard lock(s.mutex);
            auto it = std::find_if(s.entries.begin(), s.entries.end(),
                                   [last](const Entry& e) { return e.done && e.id <= last; });
            if (it == s.entries.end()) break;
            entry = std::move(*it);
            s.entries.erase(it);
        }
        if (!entry.response.ok && !entry.logged)
            Log::Warning("WebRequests: " + entry.url + " failed: " + entry.response.error);
        if (entry.imageDone)
            entry.imageDone(entry.response, entry.image);
        else if (entry.textDone)
            entry.textDone(entry.response);
    }
}

std::size_t WebRequests::Pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
}

std::size_t WebRequests::Ready() const {
    std::lock_guard lock(state_->mutex);
    return std::size_t(
        std::count_if(state_->entries.begin(), state_->entries.end(), [](const Entry& e) { return e.done; }));
}

void WebRequests::SetUserAgent(std::string userAgent) {
    std::lock_guard lock(state_->mutex);
    state_->userAgent = std::move(userAgent);
}

std::string WebRequests::UserAgent() const {
    std::lock_guard lock(state_->mutex);
    return state_->userAgent;
}

std::string WebRequests::DefaultUserAgent() { return "Tarnway/" + std::string(BuildInfo::Version()); }

} // namespace engine
