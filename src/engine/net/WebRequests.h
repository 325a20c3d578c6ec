#pragma once
#include "engine/net/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Identifies one request for Cancel. 0 is never issued.
using RequestId = std::uint64_t;

struct WebRequestOptions {
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;      // the whole transfer; zero or less means the shortest limit, never none
    std::size_t maxBytes = 8u << 20; // larger bodies are aborted
};

struct WebResponse {
    bool ok = false;   // a 2xx answer (for images: also decoded)
    long status = 0;   // HTTP status; 0 when no answer came (refused, timed out, bad URL)
    std::string text;  // the body; kept for error statuses, empty after a transport failure
                       // and for a decoded image (the pixels are in the Image)
    std::string error; // why it failed; empty when ok
};

// HTTP GETs run by libcurl on a worker thread (a few at once). Completions are handed back on
// the owner's thread inside Pump(): each at the first Pump after it finished, those of one Pump in
// the order the requests were made, so callers never see a callback from another thread or in the
// middle of their own code, and a slow request holds no other back.
// Call Get, GetImage, Cancel and Pump from the owner's thread.
class WebRequests {
public:
    using TextDone = std::function<void(const WebResponse&)>;
    using ImageDone = std::function<void(const WebResponse&, const Image&)>;

    WebRequests();
    // Aborts transfers in flight and joins the worker; undelivered callbacks are never called.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts a GET. Only http and https URLs are fetched; any other completes (in turn) with
    // ok=false. `done` runs inside a later Pump(), never inside Get.
    RequestId Get(const std::string& url, WebRequestOptions opts, TextDone done);
    // As Get, and decodes the body to RGBA on the worker; the image is invalid unless ok.
    RequestId GetImage(const std::string& url, WebRequestOptions opts, ImageDone done);

    // The callback of `id` will not be called; a transfer in flight is aborted.
    // False when `id` was already delivered, cancelled or never issued.
    bool Cancel(RequestId id);

    // Delivers every finished request, in request order. Requests made by the callbacks themselves
    // wait for the next Pump.
    void Pump();

    // Requests issued and neither delivered nor cancelled.
    std::size_t Pending() const;
    // Of those, the ones finished and waiting for Pump.
    std::size_t Ready() const;

    // Sent with every later request; starts as DefaultUserAgent().
    void SetUserAgent(std::string userAgent);
    std::string UserAgent() const;
    static std::string DefaultUserAgent(); // "Tarnway/<version>"

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
