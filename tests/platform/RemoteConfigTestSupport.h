#pragma once
// Shared by the remote-configuration tests of the platform and the game: a loopback server that plays
// the remote-configuration service, and a headless engine with web requests and main-thread dispatch.
#include "engine/core/Engine.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/net/WebRequestSystem.h"
#include "platform/MainThreadDispatcher.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rctest {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kDeadline = testsupport::kServerDeadline;

inline int UnusedPort() { return testsupport::UnusedLoopbackPort(); }

// "/config" answers the body set with SetBody (counting hits); "/status/N" answers status N;
// "/garbage" a body that is no JSON; "/list" a JSON array; "/slow" only when released.
class ConfigServer {
public:
    ConfigServer() {
        httplib::Server& routes = http_.routes();
        routes.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::lock_guard lock(mutex_);
            res.set_content(body_, "application/json");
        });
        routes.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            res.status = std::stoi(req.matches[1]);
            res.set_content(R"({"open_app_interstitial_enabled":"false"})", "application/json");
        });
        routes.Get("/garbage", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("<html>not the settings</html>", "text/html");
        });
        routes.Get("/list", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(R"(["open_app_interstitial_enabled", false])", "application/json");
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, kDeadline, [this] { return released_; });
            res.set_content("{}", "application/json");
        });
        EXPECT_TRUE(http_.Start()) << "no loopback port";
    }
    ~ConfigServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string Url(const std::string& path) const { return http_.Url(path); }
    void SetBody(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    int hits() const { return hits_; }

private:
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::string body_ = "{}";
    testsupport::LoopbackServer http_; // last: stops before the state its handlers use goes
};

// A headless engine with the subsystems the local services answer through, settings and state in a
// fresh folder.
class ServicesEnvironment {
public:
    ServicesEnvironment() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        NewEngine();
    }
    ~ServicesEnvironment() {
        engine_.reset();
        engine::DataPaths::SetDataDirOverride(saved_);
    }

    // A new engine, as a new launch of the app has (the previous one goes first).
    void NewEngine() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->Add(std::make_unique<engine::WebRequestSystem>());
        platform::MainThreadDispatcher::Ensure(*engine_);
    }
    engine::Engine& engine() { return *engine_; }

    // Frames of 1/60 s until `done` holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done) {
        const auto end = SteadyClock::now() + kDeadline;
        while (!done()) {
            if (SteadyClock::now() > end) return false;
            engine_->Frame(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Frames(int n) { engine_->RunFrames(n, 1 / 60.f); }

    // A remote-configuration settings file fetching from `url`, with a short time limit.
    std::filesystem::path WriteSettings(const std::string& url, double timeoutSeconds = 0.5) {
        auto file = dir_ / "remote_config.json";
        iotest::WriteBytes(file, "{\"fetch_url\": \"" + url +
                                     "\", \"timeout_seconds\": " + std::to_string(timeoutSeconds) +
                                     ", \"connect_timeout_seconds\": 0.5, \"throttle_seconds\": 60}");
        return file;
    }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    iotest::TempDir dir_;
    std::filesystem::path saved_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace rctest
