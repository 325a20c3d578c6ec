#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace adsserver {

// The taps on promoted games the server was told about, in order, each as the request's query
// ("originpkg=...&destpkg=..."), kept for a test or a script to read back. Safe from any thread.
class ClickLog {
public:
    void Add(std::string query);
    std::vector<std::string> Queries() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> queries_;
};

// Everything the ads server answers, on `server`: the settings request, the pictures of
// `config()["pictures"]` under /pictures/ (404 for any other name), the tap reports at the game's
// default endpoint /WebCheckIcon/CrossPromoIconEvent.aspx and the older /web_services/CrossPromotionClick.aspx
// (both recorded in `clicks` and printed when `print` is set), and /clicks, the recorded taps as a
// JSON array. `config` is called for every request (a tool reads its file again); `base` gives the
// server's own address for "$base" in answers.
void InstallRoutes(httplib::Server& server, std::function<nlohmann::json()> config,
                   std::function<std::string(const std::string& hostHeader)> base, ClickLog& clicks, bool print);

} // namespace adsserver
