#pragma once
// Shared set-up of the cross-promotion tests: a headless engine with web requests, a loopback server
// that serves generated pictures (a missing name answers 404), and settings put in by the test.
#include "crosspromo/CrossPromoRunLog.h"
#include "crosspromo/PromoSettings.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace promotest {

using namespace KeloLib::KeloAds::CrossPromotion;

inline std::string MakePng(int size, unsigned char shade) {
    std::vector<unsigned char> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, shade);
    std::string out;
    stbi_write_png_to_func(
        [](void* c, void* data, int n) {
            static_cast<std::string*>(c)->append(static_cast<const char*>(data), std::size_t(n));
        },
        &out, size, size, 4, px.data(), size * 4);
    return out;
}

// Pictures by name under /pictures/, every request's path recorded; `delayMs` holds one picture back.
class PictureServer {
public:
    PictureServer() {
        server_.set_tcp_nodelay(true);
        // One request per connection, so stopping never waits out a kept-alive one.
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/pictures/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            int delay = 0;
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(req.path);
                delay = delays_.count(name) ? delays_[name] : 0;
            }
            if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            std::lock_guard lock(mutex_);
            auto it = pictures_.find(name);
            if (it == pictures_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    void Add(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        pictures_[name] = std::move(bytes);
    }
    void Delay(const std::string& name, int ms) {
        std::lock_guard lock(mutex_);
        delays_[name] = ms;
    }
    std::string Url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/pictures/" + name;
    }
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> pictures_;
    std::map<std::string, int> delays_;
    std::vector<std::string> paths_;
};

// Settings of the ads library as a test wants them; the rest read as their defaults.
class SettingsScope {
public:
    SettingsScope() {
        PromoSettings::SetSource(
            {[this](const std::string& k, int d) { return ints.count(k) ? ints[k] : d; },
             [this](const std::string& k, const std::string& d) { return texts.count(k) ? texts[k] : d; }});
    }
    ~SettingsScope() { PromoSettings::SetSource({}); }
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;
};

class PromoEngine : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60;
    PromoEngine() {
        engine.Add(std::make_unique<engine::WebRequestSystem>());
        CrossPromoRunLog::Reset();
    }
    void Frame(float dt = kDt) { engine.Frame(dt); }
    // Runs frames until `done` holds; false after 10 s of real time.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    engine::Engine engine;
    SettingsScope settings;
};

// With real touches and physics on a 1280 x 720 screen; store pages opened are written down, not shown.
class TouchStage : public PromoEngine {
protected:
    TouchStage() {
        engine::Screen::SetSize(1280, 720);
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine::InputSystemOptions options;
        options.openControllers = false;
        input = &engine.Add(std::make_unique<engine::InputSystem>(options));
        engine::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~TouchStage() override { engine::SetUrlLauncher({}); }

    engine::InputSystem* input = nullptr;
    std::vector<std::string> opened;
};

} // namespace promotest
