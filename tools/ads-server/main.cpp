// ads-server: the maker's ads server, played locally. Answers the game's settings request
// (/web_services/RequestInfo.aspx?package=...&getcountry=Y | &countrycode=..) in the "#"-separated
// keyword format, built from a JSON config that is read again on every request, serves the promoted
// games' pictures under /pictures/, and logs taps reported to /WebCheckIcon/CrossPromoIconEvent.aspx
// (the game's default) or /web_services/CrossPromotionClick.aspx; /clicks lists the taps received.
//
//   ads-server [--config FILE] [--host H] [--port N]
//   ads-server --config tools/ads-server/crosspromo.json  (ads off, bubbles and the launch panel)
//   ads-server [--config FILE] --print-answer PACKAGE     (prints the answer for a first start, exits)
//
// Start the game with --ads-server http://H:N to use it.
#include "AnswerBuilder.h"
#include "ServerRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

std::optional<Json> ReadConfig(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "ads-server: cannot read " << file << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off: bad syntax yields a discarded value, which is
    // not an object and so takes the same error path as a valid file holding, say, an array.
    Json config = Json::parse(text.str(), nullptr, false);
    if (!config.is_object()) {
        std::cerr << "ads-server: " << file << " is not a JSON object\n";
        return std::nullopt;
    }
    return config;
}

int Usage(int code) {
    std::cerr << "usage: ads-server [--config FILE] [--host H] [--port N] [--print-answer PACKAGE]\n";
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::string configFile = ADS_SERVER_DEFAULT_CONFIG, host, printPackage;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--config" && hasValue)
            configFile = argv[++i];
        else if (arg == "--host" && hasValue)
            host = argv[++i];
        else if (arg == "--port" && hasValue)
            port = std::atoi(argv[++i]);
        else if (arg == "--print-answer" && hasValue)
            printPackage = argv[++i];
        else if (arg == "--help")
            return Usage(0);
        else
            return Usage(2);
    }
    std::optional<Json> loaded = ReadConfig(configFile);
    if (!loaded) return 1;
    if (!printPackage.empty()) {
        std::cout << adsserver::BuildAnswer(*loaded, {printPackage, true, "http://127.0.0.1"}) << "\n";
        return 0;
    }
    if (host.empty()) host = adsserver::ConfigText(*loaded, "host", "127.0.0.1");
    if (port <= 0) port = static_cast<int>(adsserver::ConfigInt(*loaded, "port", 8257, 1, 65535));

    std::mutex mutex;
    Json config = *loaded;
    // Edits of the config apply to the next request; a broken edit keeps the last good one.
    auto current = [&] {
        std::lock_guard lock(mutex);
        if (std::optional<Json> fresh = ReadConfig(configFile)) config = std::move(*fresh);
        return config;
    };

    httplib::Server server;
    server.set_tcp_nodelay(true);
    adsserver::ClickLog clicks;
    adsserver::InstallRoutes(
        server, current,
        [&](const std::string& hostHeader) {
            return "http://" + (hostHeader.empty() ? host + ":" + std::to_string(port) : hostHeader);
        },
        clicks, true);
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("Tarnway local ads server: /web_services/RequestInfo.aspx?package=...&getcountry=Y\n",
                        "text/plain");
    });
    if (!server.bind_to_port(host, port)) {
        std::cerr << "ads-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "ads-server on http://" << host << ":" << port << " (config " << configFile
              << "); start the game with --ads-server http://" << host << ":" << port << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
