#pragma once
// Shared by the remote-configuration tests of the platform and the game: a loopback server that plays
// the remote-configuration service, and a headless engine with web requests and main-thread dispatch.
#include "engine/core/Engine.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/net/WebRequestSystem.h"
#include "platform/MainThreadDispatcher.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rctest {

using SteadyClock = std::chrono::steady_clock;

// Long enough that only a real hang reaches it.
constexpr auto kDeadline = std::chrono::seconds(20);

// A port with nothing listening: bind one, read its number, close it.
inline int UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// "/config" answers the body set with SetBody (counting hits); "/status/N" answers status N;
// "/garbage" a body that is no JSON; "/list" a JSON array; "/slow" only when released.
class ConfigServer {
public:
    ConfigServer() {
        svr_.set_tcp_nodelay(true);
        svr_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::lock_guard lock(mutex_);
            res.set_content(body_, "application/json");
        });
        svr_.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits_;
            res.status = std::stoi(req.matches[1]);
            res.set_content(R"({"open_app_interstitial_enabled":"false"})", "application/json");
        });
        svr_.Get("/garbage", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content("<html>not the settings</html>", "text/html");
        });
        svr_.Get("/list", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.set_content(R"(["open_app_interstitial_enabled", false])", "application/json");
        });
        svr_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, kDeadline, [this] { return released_; });
            res.set_content("{}", "application/json");
        });
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so wait for it before any request.
        const auto end = SteadyClock::now() + kDeadline;
        while (!svr_.is_running() && SteadyClock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ConfigServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        svr_.stop();
        thread_.join();
    }
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void SetBody(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    int hits() const { return hits_; }

private:
    httplib::Server svr_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::string body_ = "{}";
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
        iotest::WriteBytes(file, "{\"fetch_url\": \"" + url + "\", \"timeout_seconds\": " +
                                     std::to_string(timeoutSeconds) +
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
