// engine::WebRequests in a browser: each GET is the page's own fetch(), answered on the page's one
// thread between frames; completions wait in the entries until Pump hands them out in request order,
// exactly as the desktop's worker-thread version does.
#include "engine/net/WebRequests.h"

#include "engine/app/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"

#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>

namespace engine {

namespace {

// One request as the game sees it, from Get until delivery.
struct Entry {
    RequestId id = 0;
    std::string url;
    bool image = false;
    std::size_t maxBytes = 0;
    WebRequests::TextDone textDone;
    WebRequests::ImageDone imageDone;
    bool done = false;
    bool logged = false; // the failure was already logged when it happened
    WebResponse response;
    Image image_;
};

// The page's fetches carry a number unique to the page; an answer finds its requests object here,
// and finds nothing once that object is gone.
std::map<double, std::deque<Entry>*>& Running() {
    static std::map<double, std::deque<Entry>*> running;
    return running;
}
double nextFetch = 1;

// The shortest real limit for zero, negative and NaN, as on the desktop.
double TimeoutMs(double seconds) {
    const double ms = seconds * 1000.0;
    if (!(ms >= 1.0)) return 1;
    return std::min(ms, 1e9);
}

} // namespace

// Starts fetch(url); the answer comes back through tarnway_fetch_done. Credentials are never sent.
EM_JS(void, tarnway_fetch_start, (double fetch, const char* url, double timeoutMs), {
    const address = UTF8ToString(url);
    const control = new AbortController();
    Module.tarnwayFetches = Module.tarnwayFetches || {};
    Module.tarnwayFetches[fetch] = control;
    let timedOut = false;
    const timer = setTimeout(
        function() {
            timedOut = true;
            control.abort();
        },
        timeoutMs);
    const finish = function(status, bytes, error) {
        clearTimeout(timer);
        if (!Module.tarnwayFetches[fetch]) return; // cancelled
        delete Module.tarnwayFetches[fetch];
        const body = bytes ? _malloc(Math.max(1, bytes.length)) : 0;
        if (bytes) HEAPU8.set(bytes, body);
        const errorLength = lengthBytesUTF8(error) + 1;
        const errorText = _malloc(errorLength);
        stringToUTF8(error, errorText, errorLength);
        _tarnway_fetch_done(fetch, status, body, bytes ? bytes.length : 0, errorText);
        if (body) _free(body);
        _free(errorText);
    };
    fetch(address, {signal : control.signal, credentials : "omit", redirect : "follow"})
        .then(function(response) {
            return response.arrayBuffer().then(
                function(buffer) { finish(response.status, new Uint8Array(buffer), ""); });
        })
        .catch(function(e) {
            finish(0, null,
                   timedOut ? "timed out after " + Math.round(timeoutMs) + " ms" : String(e && e.message || e));
        });
});

EM_JS(void, tarnway_fetch_abort, (double fetch), {
    const control = Module.tarnwayFetches && Module.tarnwayFetches[fetch];
    if (!control) return;
    delete Module.tarnwayFetches[fetch];
    control.abort();
});

extern "C" EMSCRIPTEN_KEEPALIVE void tarnway_fetch_done(double fetch, int status, const char* body, int length,
                                                        const char* error) {
    auto running = Running().find(fetch);
    if (running == Running().end()) return;
    std::deque<Entry>& entries = *running->second;
    Running().erase(running);
    auto it = std::find_if(entries.begin(), entries.end(), [fetch](const Entry& e) { return double(e.id) == fetch; });
    if (it == entries.end()) return;
    Entry& e = *it;
    WebResponse& r = e.response;
    e.done = true;
    if (status == 0) {
        r.error = error && *error ? error : "the request failed";
        return;
    }
    r.status = status;
    if (static_cast<std::size_t>(length) > e.maxBytes) {
        r.error = "response larger than " + std::to_string(e.maxBytes) + " bytes, aborted";
        return;
    }
    r.text.assign(body ? body : "", static_cast<std::size_t>(length));
    r.ok = status >= 200 && status < 300;
    if (!r.ok) {
        r.error = "HTTP " + std::to_string(status);
    } else if (e.image) {
        e.image_ = Image::Decode(r.text, &r.error);
        r.ok = e.image_.valid();
        if (r.ok) std::string().swap(r.text);
    }
}

struct WebRequests::State {
    std::deque<Entry> entries; // not delivered yet, ascending ids
    std::string userAgent = DefaultUserAgent();
    bool pumping = false;

    RequestId Add(const std::string& url, const WebRequestOptions& opts, bool image, TextDone textDone,
                  ImageDone imageDone) {
        Entry entry;
        // Ids come from one counter for the page, so an answer can never reach another object's entry.
        entry.id = static_cast<RequestId>(nextFetch++);
        entry.url = url;
        entry.image = image;
        entry.maxBytes = opts.maxBytes;
        entry.textDone = std::move(textDone);
        entry.imageDone = std::move(imageDone);
        const bool refused = !IsHttpUrl(url);
        if (refused) {
            entry.done = entry.logged = true;
            entry.response.error = "unsupported URL, only http and https are fetched";
        }
        const RequestId id = entry.id;
        entries.push_back(std::move(entry));
        if (refused) {
            Log::Error("WebRequests: refused \"" + url + "\": only http and https URLs are fetched");
        } else {
            Running()[double(id)] = &entries;
            // The browser sets its own User-Agent; the connect limit is part of the whole one here.
            tarnway_fetch_start(double(id), url.c_str(), TimeoutMs(opts.timeoutSeconds));
        }
        return id;
    }
};

WebRequests::WebRequests() : state_(std::make_unique<State>()) {}

WebRequests::~WebRequests() {
    for (const Entry& e : state_->entries) {
        Running().erase(double(e.id));
        if (!e.done) tarnway_fetch_abort(double(e.id));
    }
}

RequestId WebRequests::Get(const std::string& url, WebRequestOptions opts, TextDone done) {
    return state_->Add(url, opts, false, std::move(done), {});
}

RequestId WebRequests::GetImage(const std::string& url, WebRequestOptions opts, ImageDone done) {
    return state_->Add(url, opts, true, {}, std::move(done));
}

bool WebRequests::Cancel(RequestId id) {
    auto& entries = state_->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries.end()) return false;
    Entry removed = std::move(*it);
    entries.erase(it);
    Running().erase(double(id));
    if (!removed.done) tarnway_fetch_abort(double(id));
    return true;
}

void WebRequests::Pump() {
    State& s = *state_;
    if (s.pumping) return; // a callback called Pump
    s.pumping = true;
    const RequestId last = static_cast<RequestId>(nextFetch - 1);
    while (true) {
        auto it =
            std::find_if(s.entries.begin(), s.entries.end(), [last](const Entry& e) { return e.done && e.id <= last; });
        if (it == s.entries.end()) break;
        Entry entry = std::move(*it);
        s.entries.erase(it);
        if (!entry.response.ok && !entry.logged)
            Log::Warning("WebRequests: " + entry.url + " failed: " + entry.response.error);
        if (entry.imageDone)
            entry.imageDone(entry.response, entry.image_);
        else if (entry.textDone)
            entry.textDone(entry.response);
    }
    s.pumping = false;
}

std::size_t WebRequests::Pending() const { return state_->entries.size(); }

std::size_t WebRequests::Ready() const {
    return std::size_t(
        std::count_if(state_->entries.begin(), state_->entries.end(), [](const Entry& e) { return e.done; }));
}

void WebRequests::SetUserAgent(std::string userAgent) { state_->userAgent = std::move(userAgent); }

std::string WebRequests::UserAgent() const { return state_->userAgent; }

std::string WebRequests::DefaultUserAgent() { return "Tarnway/" + std::string(BuildInfo::Version()); }

} // namespace engine
