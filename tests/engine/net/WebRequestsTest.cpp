/*
 * Runs the HTTP client against a server on the loopback address and checks what its callbacks
 * receive. A Get or GetImage starts work in the background, Ready counts finished results, and
 * Pump delivers them on the calling thread; Pending covers a request until it is delivered or
 * cancelled. Server handlers run on other threads and share counters and flags under one mutex,
 * which lets tests hold a request open and know when it has arrived. Tests that need a result pump
 * in a loop, while those about timing wait without pumping.
 */
#include "engine/net/WebRequests.h"

#include "engine/app/Application.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::Image;
using engine::RequestId;
using engine::WebRequestOptions;
using engine::WebRequests;
using engine::WebResponse;

namespace {

using Clock = std::chrono::steady_clock;

// Upper limit for the waits in this program; they end as soon as their condition holds, so only a
// failing test takes this long.
constexpr auto kDeadline = testsupport::kServerDeadline;

std::string MakePng(int w, int h, int channels, const std::vector<unsigned char>& pixels) {
    std::string out;
    // The callback is a plain function pointer and cannot capture, so the output string travels
    // through the context argument.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
        },
        &out, w, h, channels, pixels.data(), w * channels);
    return out;
}

// 3x2 RGB picture whose pixels are all different, so row order and channel order both show.
const std::vector<unsigned char> kPixels = {
    255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90,
};

// Loopback server with one route per behaviour under test.
class TestServer {
public:
    TestServer() {
        // Routes are registered before Start, so no request can arrive ahead of its handler.
        httplib::Server& routes = http_.routes();
        routes.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello tarnway", "text/plain");
        });
        routes.Get("/png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(MakePng(3, 2, 3, kPixels), "image/png");
        });
        routes.Get("/notpng", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("this is not a picture", "image/png");
        });
        routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The pattern demands at least one digit, so stoi has something to parse.
            res.status = std::stoi(req.matches[1]);
            res.set_content("status page", "text/plain");
        });
        routes.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        routes.Get("/redirect-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain"); // announces its length
        });
        routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the limit must be caught while the body streams in.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // offset is the number of bytes already sent. Eight chunks of 512 make 4096, and
                // the ninth call ends the body.
                if (offset >= 4096) {
                    sink.done();
                    return true;
                }
                std::string chunk(512, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Answers only after /fast was answered, so it passes only if requests really overlap.
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The wait also ends when the server is being torn down, so fastServed_ is tested once
            // more; otherwise a release would look like a real overlap. Waiting gives up the
            // mutex, which /fast needs to set its flag.
            fastServedFirst_ =
                cv_.wait_for(lock, kDeadline, [this] { return fastServed_ || released_; }) && fastServed_;
            res.set_content("slow", "text/plain");
        });
        routes.Get("/fast", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("fast", "text/plain");
            std::lock_guard lock(mutex_);
            fastServed_ = true;
            cv_.notify_all();
        });
        // Holds the request until the test ends.
        routes.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Counted before the wait, so WaitForHangs can see a request that is still being held.
            ++hangs_;
            cv_.notify_all();
            cv_.wait_for(lock, kDeadline, [this] { return released_; });
            res.set_content("released", "text/plain");
        });
        // An ASSERT contains a return and cannot be used in a constructor.
        EXPECT_TRUE(http_.Start()) << "no loopback port";
    }
    // This body runs before the members are destroyed, so handlers still waiting in /hang or /slow
    // are let go before http_ stops. Without it, stopping could take until the deadline.
    ~TestServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
            cv_.notify_all();
        }
    }

    std::string Url(const std::string& path) const { return http_.Url(path); }

    // Waits until `n` requests reached /hang.
    bool WaitForHangs(int n) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, kDeadline, [&] { return hangs_ >= n; });
    }
    bool FastServedFirst() {
        std::lock_guard lock(mutex_);
        return fastServedFirst_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int hangs_ = 0;
    bool fastServed_ = false;
    bool fastServedFirst_ = false;
    bool released_ = false;
    testsupport::LoopbackServer http_; // last: stops before the state its handlers use goes
};

// Pumps like the frame loop does until `done` holds or the deadline passes.
bool PumpUntil(WebRequests& web, const std::function<bool()>& done) {
    const auto end = Clock::now() + kDeadline;
    // The condition is tested before pumping, so nothing further is delivered once it holds.
    // Callbacks run inside Pump on this thread, which is why the flags they set need no lock.
    while (!done()) {
        if (Clock::now() > end) return false;
        web.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits without pumping.
bool WaitUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + kDeadline;
    // For conditions that become true without delivery, such as Ready reaching a count.
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// An empty result means the deadline passed. A request that failed still returns a response, with
// ok false and a reason in error.
std::optional<WebResponse> Fetch(WebRequests& web, const std::string& url, WebRequestOptions opts = {}) {
    std::optional<WebResponse> got;
    web.Get(url, opts, [&](const WebResponse& r) { got = r; });
    if (!PumpUntil(web, [&] { return got.has_value(); })) return std::nullopt;
    return got;
}

class WebRequestsTest : public ::testing::Test {
protected:
    // Declared before web, so the client is destroyed first, while the server is still there to
    // finish the requests it holds.
    TestServer server;
    WebRequests web;
};

TEST_F(WebRequestsTest, SuccessfulGetsReturnTheBody) {
    // Upper-case schemes are still http, and redirects within http are followed.
    const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
    for (const std::string& url :
         {server.Url("/text"), server.Url("/redirect"), "HTTP://127.0.0.1:" + port + "/text"}) {
        SCOPED_TRACE(url);
        auto r = Fetch(web, url);
        ASSERT_TRUE(r);
        // The redirected request reports the final 200 and the body of /text, not the redirect
        // itself.
        EXPECT_TRUE(r->ok);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->text, "hello tarnway");
        EXPECT_EQ(r->error, "");
    }
    EXPECT_EQ(web.Pending(), 0u);
}

TEST_F(WebRequestsTest, FailuresCarryStatusAndReason) {
    WebRequestOptions quick;
    quick.timeoutSeconds = 0.3;
    WebRequestOptions zeroTimeouts; // must mean "shortest limit", never "no limit"
    zeroTimeouts.timeoutSeconds = 0;
    zeroTimeouts.connectTimeoutSeconds = 0;
    WebRequestOptions small;
    small.maxBytes = 1000;
    struct Case {
        std::string url;
        WebRequestOptions opts;
        // 0 where no HTTP answer counts: connection refused, timed out or a refused redirect. The
        // size limit still reports 200, because the status arrives before the body is cut off.
        long status;
        // An empty fragment matches any text, so that case only requires some error. "onnect"
        // matches the word with or without a capital.
        std::string errorFragment;
        // Error pages are handed over with their text, but a body stopped by the size limit is not
        // delivered in part.
        bool keepsBody;
    };
    const std::vector<Case> cases = {
        {server.Url("/status/404"), {}, 404, "HTTP 404", true},
        {server.Url("/status/500"), {}, 500, "HTTP 500", true},
        {"http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/text", {}, 0, "onnect", false},
        {server.Url("/hang"), quick, 0, "timed out", false},
        {server.Url("/hang"), zeroTimeouts, 0, "", false},
        {server.Url("/big"), small, 200, "larger than 1000 bytes", false},
        {server.Url("/big-chunked"), small, 200, "larger than 1000 bytes", false},
        {server.Url("/redirect-file"), {}, 0, "file", false},
    };
    // All in flight at once: each must still get its own answer.
    std::vector<std::optional<WebResponse>> got(cases.size());
    // i is captured by value because the callbacks run long after the loop. got already has its
    // full size, so the slots do not move.
    for (std::size_t i = 0; i < cases.size(); ++i)
        web.Get(cases[i].url, cases[i].opts, [&got, i](const WebResponse& r) { got[i] = r; });
    // The /hang requests are answered only at teardown, so within this wait they can end only
    // through their time limits.
    ASSERT_TRUE(PumpUntil(web, [&] { return web.Pending() == 0; }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(got[i]);
        EXPECT_FALSE(got[i]->ok);
        EXPECT_EQ(got[i]->status, cases[i].status);
        EXPECT_NE(got[i]->error, "");
        EXPECT_NE(got[i]->error.find(cases[i].errorFragment), std::string::npos) << got[i]->error;
        EXPECT_EQ(got[i]->text.empty(), !cases[i].keepsBody) << got[i]->text.size();
    }
}

TEST_F(WebRequestsTest, ImageIsDecodedToRgba) {
    std::optional<WebResponse> got;
    Image image;
    // The response and image are copied out, so the checks do not depend on how long the
    // callback's arguments live.
    web.GetImage(server.Url("/png"), {}, [&](const WebResponse& r, const Image& i) {
        got = r;
        image = i;
    });
    ASSERT_TRUE(PumpUntil(web, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    ASSERT_TRUE(image.valid());
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // Source pixels take three bytes and decoded ones four. Pixel 3 starts the second row: source
    // index 9 holds 10, 20, 30 and must appear at output index 12, so flipped rows or swapped
    // channels fail.
    for (std::size_t p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(image.rgba[p * 4 + 0], kPixels[p * 3 + 0]);
        EXPECT_EQ(image.rgba[p * 4 + 1], kPixels[p * 3 + 1]);
        EXPECT_EQ(image.rgba[p * 4 + 2], kPixels[p * 3 + 2]);
        EXPECT_EQ(image.rgba[p * 4 + 3], 255);
    }
}

TEST_F(WebRequestsTest, ImageFailuresGiveAnInvalidImage) {
    // Two ways to fail: a normal reply whose body is no picture, and an error status. Both must
    // give ok false, even though the first was a good HTTP answer.
    for (const std::string path : {"/notpng", "/status/404"}) {
        SCOPED_TRACE(path);
        std::optional<WebResponse> got;
        Image image;
        image.width = 99; // must be overwritten
        web.GetImage(server.Url(path), {}, [&](const WebResponse& r, const Image& i) {
            got = r;
            image = i;
        });
        ASSERT_TRUE(PumpUntil(web, [&] { return got.has_value(); }));
        EXPECT_FALSE(got->ok);
        EXPECT_NE(got->error, "");
        EXPECT_FALSE(image.valid());
        EXPECT_EQ(image.width, 0);
    }
}

TEST_F(WebRequestsTest, NothingIsDeliveredBeforePump) {
    bool called = false;
    web.Get(server.Url("/text"), {}, [&](const WebResponse&) { called = true; });
    ASSERT_TRUE(WaitUntil([&] { return web.Ready() == 1; }));
    EXPECT_FALSE(called);
    // A finished request still counts as pending until Pump has delivered it.
    EXPECT_EQ(web.Pending(), 1u);
    web.Pump();
    EXPECT_TRUE(called);
    EXPECT_EQ(web.Pending(), 0u);
    EXPECT_EQ(web.Ready(), 0u);
}

TEST_F(WebRequestsTest, ASlowRequestHoldsNoLaterCompletionBack) {
    // /hang answers only when the test ends; what was asked after it is delivered meanwhile.
    std::vector<std::string> order;
    web.Get(server.Url("/hang"), {}, [&](const WebResponse& r) { order.push_back(r.text); });
    web.Get(server.Url("/text"), {}, [&](const WebResponse& r) { order.push_back(r.text); });
    // Refused for its scheme without any transfer, so it can finish before the /text request made
    // ahead of it.
    web.Get("ftp://127.0.0.1/file", {}, [&](const WebResponse&) { order.push_back("ftp"); });
    // Both finished before one Pump: delivered in request order, not in the order they finished.
    ASSERT_TRUE(WaitUntil([&] { return web.Ready() == 2; }));
    web.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"hello tarnway", "ftp"}));
    // Only the /hang request is left, and it does not stop the next one from completing.
    EXPECT_EQ(web.Pending(), 1u);
    web.Get(server.Url("/fast"), {}, [&](const WebResponse& r) { order.push_back(r.text); });
    ASSERT_TRUE(PumpUntil(web, [&] { return order.size() == 3; }));
    EXPECT_EQ(order.back(), "fast");
}

TEST_F(WebRequestsTest, RequestsOverlap) {
    // /slow answers only after /fast did.
    std::vector<std::string> order;
    // If requests ran one at a time, /slow would wait for a /fast that had not been sent, and give
    // up at the deadline.
    web.Get(server.Url("/slow"), {}, [&](const WebResponse& r) { order.push_back(r.text); });
    web.Get(server.Url("/fast"), {}, [&](const WebResponse& r) { order.push_back(r.text); });
    ASSERT_TRUE(PumpUntil(web, [&] { return order.size() == 2; }));
    // Two answers alone prove nothing, since /slow replies after its deadline too. The flag tells
    // whether /fast was really served meanwhile.
    EXPECT_TRUE(server.FastServedFirst());
}

TEST_F(WebRequestsTest, RequestsMadeByCallbacksWaitForTheNextPump) {
    bool first = false;
    int second = 0;
    web.Get(server.Url("/text"), {}, [&](const WebResponse&) {
        first = true;
        // Refused at once, so it is finished before this Pump ends.
        web.Get("gopher://x", {}, [&](const WebResponse&) { ++second; });
    });
    // PumpUntil checks before each Pump, so it stops right after the Pump that ran the first
    // callback.
    ASSERT_TRUE(PumpUntil(web, [&] { return first; }));
    EXPECT_EQ(second, 0);
    // The inner request is finished but held over. Delivering it in the same Pump could keep a
    // callback that always asks again running without end.
    EXPECT_EQ(web.Ready(), 1u);
    web.Pump();
    EXPECT_EQ(second, 1);
}

TEST_F(WebRequestsTest, NonHttpSchemesAreRefused) {
    LogCapture log;
    for (const std::string url : {"ftp://127.0.0.1/", "file:///etc/passwd", "gopher://x/", "javascript:alert(1)", "",
                                  "http:/127.0.0.1/", "127.0.0.1/text"}) {
        SCOPED_TRACE(url);
        std::optional<WebResponse> got;
        web.Get(url, {}, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got); // not even a refusal is delivered inside Get
        // One Pump is enough, because a refusal needs no transfer and is ready as soon as Get
        // returns.
        web.Pump();
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->status, 0);
        EXPECT_NE(got->error.find("http"), std::string::npos);
    }
    // The refused URL is logged as an error, while failures on the network are only warnings, as
    // the next test shows.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "file:///etc/passwd"));
}

TEST_F(WebRequestsTest, NetworkFailuresAreLogged) {
    LogCapture log;
    auto r = Fetch(web, server.Url("/status/404"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, server.Url("/status/404")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "HTTP 404"));
}

TEST_F(WebRequestsTest, CancelledCallbacksNeverRun) {
    bool hangCalled = false;
    bool doneCalled = false;
    std::optional<WebResponse> text;
    const RequestId hang = web.Get(server.Url("/hang"), {}, [&](const WebResponse&) { hangCalled = true; });
    web.Get(server.Url("/text"), {}, [&](const WebResponse& r) { text = r; });
    // Waits until the request has reached the server, so Cancel meets a running transfer and not
    // one still queued.
    ASSERT_TRUE(server.WaitForHangs(1));
    EXPECT_TRUE(web.Cancel(hang));
    // The cancelled request no longer holds back the one after it.
    ASSERT_TRUE(PumpUntil(web, [&] { return text.has_value(); }));
    EXPECT_FALSE(hangCalled);
    // A cancelled id is forgotten, so cancelling it again returns false.
    EXPECT_FALSE(web.Cancel(hang));

    // Finished but not yet delivered.
    const RequestId done = web.Get(server.Url("/text"), {}, [&](const WebResponse&) { doneCalled = true; });
    ASSERT_TRUE(WaitUntil([&] { return web.Ready() == 1; }));
    // The result is already waiting for delivery here, and Cancel must still drop it.
    EXPECT_TRUE(web.Cancel(done));
    web.Pump();
    EXPECT_FALSE(doneCalled);
    EXPECT_EQ(web.Pending(), 0u);

    // Ids that match no pending request are answered with false and have no other effect.
    EXPECT_FALSE(web.Cancel(0));
    EXPECT_FALSE(web.Cancel(12345));
}

TEST_F(WebRequestsTest, CancelFreesTransferSlots) {
    // More hanging requests than run at once, some still queued; cancelling them all must let
    // a new request through (a leaked slot would leave it queued forever).
    std::vector<RequestId> ids;
    int called = 0;
    for (int i = 0; i < 6; ++i) ids.push_back(web.Get(server.Url("/hang"), {}, [&](const WebResponse&) { ++called; }));
    // One arrival is enough: the others may be running or queued, and Cancel has to handle both.
    ASSERT_TRUE(server.WaitForHangs(1));
    for (RequestId id : ids) EXPECT_TRUE(web.Cancel(id));
    // Cancelling lowers the count at once, without a Pump.
    EXPECT_EQ(web.Pending(), 0u);
    auto r = Fetch(web, server.Url("/text"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    // Checked after Fetch has pumped, so a callback that survived its cancel would have had its
    // chance to run.
    EXPECT_EQ(called, 0);
}

TEST_F(WebRequestsTest, SendsTheUserAgent) {
    const std::string agent = "Tarnway/" + std::string(engine::Application::version());
    // The default agent is built from the application's own version, so this test needs no change
    // when the version does.
    EXPECT_EQ(web.UserAgent(), agent);
    auto r = Fetch(web, server.Url("/agent"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, agent);
    // Applies to requests made after this call, on the same client.
    web.SetUserAgent("Tarnway/test");
    r = Fetch(web, server.Url("/agent"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Tarnway/test");
}

TEST(WebRequestsShutdown, DestroyingWithRequestsInFlightNeverCallsBack) {
    // The server and the flag are declared outside the inner block, so both outlive the client
    // whose callbacks refer to them.
    TestServer server;
    bool called = false;
    {
        WebRequests web;
        for (int i = 0; i < 6; ++i) web.Get(server.Url("/hang"), {}, [&](const WebResponse&) { called = true; });
        web.Get(server.Url("/text"), {}, [&](const WebResponse&) { called = true; });
        // Ensures that transfers are really in progress when the client is destroyed. It relies on
        // at least four requests running at once.
        ASSERT_TRUE(server.WaitForHangs(4));
    }
    // The client was never pumped, so undelivered results must be dropped by its destructor, not
    // handed over.
    EXPECT_FALSE(called);
}

TEST(WebRequestsShutdown, ManyInstancesComeAndGo) {
    // curl's global setup is done once, whichever instance comes first and on whatever thread.
    TestServer server;
    std::vector<std::thread> threads;
    // Raised from four threads, hence atomic.
    std::atomic<int> ok{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread creates, pumps and destroys its own client, so no instance is shared
            // between threads.
            WebRequests web;
            auto r = Fetch(web, server.Url("/text"));
            if (r && r->ok) ++ok;
        });
    // Joining first makes the count final before it is read.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), 4);
}

} // namespace
