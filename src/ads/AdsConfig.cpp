/*
 * Builds the ads settings by laying a JSON file over the defaults of a new AdsConfig, key by key,
 * so an absent or mistyped entry leaves its default in place. Current holds one result for the
 * whole process, and ReloadCurrent assigns into that same object, so references to it stay valid.
 * The server override is kept apart from it and laid over the file's server after each load.
 */
#include "ads/AdsConfig.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Marlo::KeloAds {

using Json = nlohmann::json;

namespace {

// `out` must already hold its default: an absent key leaves it alone silently, another kind (null
// too) with an error line.
void Text(const Json& o, const char* key, std::string& out) {
    if (auto it = o.find(key); it != o.end()) {
        if (it->is_string())
            out = it->get<std::string>();
        else
            engine::Log::Error(std::string("ads.json: \"") + key + "\" is not a text; the default is kept");
    }
}

void Number(const Json& o, const char* key, double& out) {
    if (auto it = o.find(key); it != o.end()) {
        if (it->is_number())
            out = it->get<double>();
        else
            engine::Log::Error(std::string("ads.json: \"") + key + "\" is not a number; the default is kept");
    }
}

void Flag(const Json& o, const char* key, bool& out) {
    if (auto it = o.find(key); it != o.end()) {
        if (it->is_boolean())
            out = it->get<bool>();
        else
            engine::Log::Error(std::string("ads.json: \"") + key + "\" is not true or false; the default is kept");
    }
}

} // namespace

std::filesystem::path AdsConfig::DefaultPath() { return engine::DataPaths::GameFile("ads.json"); }

AdsConfig AdsConfig::Load(const std::filesystem::path& file) {
    AdsConfig c;
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    if (!text) {
        engine::Log::Warning("ads.json: " + file.string() + " not found; built-in ads settings serve");
        return c;
    }
    // With exceptions off, broken text gives a discarded value, which is not an object, so the
    // check below catches it along with a top-level array or number.
    Json root = Json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Error("ads.json: " + file.string() + " is not a JSON object; built-in ads settings serve");
        return c;
    }
    Text(root, "ads_server", c.adsServer);
    Number(root, "request_timeout_seconds", c.requestTimeoutSeconds);
    double maxBytes = static_cast<double>(c.maxAnswerBytes);
    Number(root, "max_answer_bytes", maxBytes);
    // Values below 16 keep the default, negative ones included, which must not reach the unsigned
    // cast: 8 is ignored, 4096 is taken.
    if (maxBytes >= 16) c.maxAnswerBytes = static_cast<std::size_t>(maxBytes);
    Text(root, "cross_promotion_click_report", c.crossPromotionClickReport);
    Text(root, "feedback_email", c.feedbackEmail);
    if (auto units = root.find("ad_units"); units != root.end() && units->is_object()) {
        Text(*units, "banner", c.bannerId);
        Text(*units, "interstitial", c.interstitialId);
        Text(*units, "rewarded", c.videoRewardId);
        Text(*units, "rewarded_interstitial", c.interstitialRewardId);
    }
    if (auto ids = root.find("test_device_ids"); ids != root.end() && ids->is_array()) {
        for (const Json& id : *ids)
            if (id.is_string()) c.testDeviceIds.push_back(id.get<std::string>());
    }
    Number(root, "launch_startup_wait_seconds", c.launchStartupWaitSeconds);
    Flag(root, "development_build", c.developmentBuild);
    if (auto net = root.find("local_network"); net != root.end() && net->is_object()) {
        platform::LocalAdNetwork::Settings& s = c.localNetwork;
        if (auto fill = net->find("fill_rate"); fill != net->end() && fill->is_object()) {
            // The order must match the indexes of fillRate, with at least kAdFormatCount names,
            // because one index walks both.
            const char* names[] = {"banner", "interstitial", "rewarded", "rewarded_interstitial"};
            for (std::size_t i = 0; i < platform::kAdFormatCount; ++i) Number(*fill, names[i], s.fillRate[i]);
        }
        Number(*net, "latency_seconds", s.latencySeconds);
        // Number writes doubles, so the float fields pass through copies; an absent key brings the
        // same float back.
        double interstitial = s.interstitialSeconds, rewarded = s.rewardedSeconds;
        Number(*net, "interstitial_seconds", interstitial);
        Number(*net, "rewarded_seconds", rewarded);
        s.interstitialSeconds = static_cast<float>(interstitial);
        s.rewardedSeconds = static_cast<float>(rewarded);
        Flag(*net, "auto_close_headless", c.autoCloseHeadless);
    }
    return c;
}

namespace {

std::optional<std::string>& ServerOverride() {
    static std::optional<std::string> url;
    return url;
}

} // namespace

AdsConfig& AdsConfig::Current() {
    static AdsConfig config = [] {
        AdsConfig c = Load();
        if (ServerOverride()) c.adsServer = *ServerOverride();
        return c;
    }();
    return config;
}

void AdsConfig::ReloadCurrent() {
    // If nothing has called Current yet, the file is read twice, once for this value and once to
    // build the object it replaces.
    Current() = Load();
    if (ServerOverride()) Current().adsServer = *ServerOverride();
}

void AdsConfig::SetServerOverride(std::string url) {
    if (url.empty()) {
        // Cleared before the reload, which would otherwise put the old server back.
        ServerOverride().reset();
        ReloadCurrent();
        return;
    }
    // Stored before Current is called, so a first load already sees it; copied here because the
    // next line moves the string away.
    ServerOverride() = url;
    Current().adsServer = std::move(url);
}

} // namespace Marlo::KeloAds
