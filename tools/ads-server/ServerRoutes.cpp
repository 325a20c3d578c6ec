/*
 * Connects the HTTP paths to their handlers and keeps the log of reported taps. A settings request
 * is turned into an AnswerRequest and answered from a freshly read config, while pictures come
 * from a set kept between requests. Both tap paths write to the log that /clicks reads back. The
 * server may run handlers on several threads at once, so the log and the picture set each have
 * their own mutex.
 */
#include "ServerRoutes.h"

#include "AnswerBuilder.h"

#include <httplib.h>

#include <iostream>
#include <map>
#include <memory>

namespace adsserver {

void ClickLog::Add(std::string query) {
    std::lock_guard lock(mutex_);
    queries_.push_back(std::move(query));
}

// Returns a copy made under the lock, so the caller can walk it while Add grows the original.
std::vector<std::string> ClickLog::Queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

namespace {

// The query as the game sent it, parameters in their order, values still encoded.
std::string RawQuery(const httplib::Request& req) {
    // The target is still undecoded, unlike the parsed parameters: "/clicks?b=%20&a=1" gives
    // "b=%20&a=1", and a target without "?" gives an empty text.
    const std::string& target = req.target;
    const std::size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

} // namespace

// The handlers copy config and base but hold clicks by reference, so the log must outlive the
// server's use of them.
void InstallRoutes(httplib::Server& server, std::function<nlohmann::json()> config,
                   std::function<std::string(const std::string&)> base, ClickLog& clicks, bool print) {
    server.Get("/web_services/RequestInfo.aspx",
               [config, base, print](const httplib::Request& req, httplib::Response& res) {
                   AnswerRequest request;
                   request.package = req.get_param_value("package");
                   // A missing parameter reads as an empty text, so anything but exactly "Y"
                   // leaves the country out.
                   request.askCountry = req.get_param_value("getcountry") == "Y";
                   request.base = base(req.get_header_value("Host"));
                   const std::string answer = BuildAnswer(config(), request);
                   if (print)
                       std::cout << "settings for " << request.package
                                 << (request.askCountry ? " (country asked)"
                                                        : " (country " + req.get_param_value("countrycode") + ")")
                                 << ": " << answer << std::endl;
                   res.set_content(answer, "text/plain");
               });
    // Pictures are made again only when the config's list changes.
    auto made = std::make_shared<std::pair<nlohmann::json, std::map<std::string, std::string>>>();
    // Handlers are stored as copyable functions and a mutex can't be copied; shared pointers let
    // every copy use the same picture set and lock.
    auto madeMutex = std::make_shared<std::mutex>();
    server.Get(R"(/pictures/([A-Za-z0-9_.\-]+))",
               [config, made, madeMutex](const httplib::Request& req, httplib::Response& res) {
                   // The config is read before the lock is taken, so a slow read doesn't hold up
                   // other picture requests.
                   const nlohmann::json cfg = config();
                   const nlohmann::json list = cfg.contains("pictures") ? cfg["pictures"] : nlohmann::json();
                   // Held to the end of the handler, because the iterator below points into a map
                   // that another request could replace.
                   std::lock_guard lock(*madeMutex);
                   // The empty check covers the first request, when a config without pictures
                   // would equal the initial null list.
                   if (made->first != list || made->second.empty()) *made = {list, MakePictures(cfg)};
                   auto it = made->second.find(req.matches[1]);
                   if (it == made->second.end()) {
                       res.status = 404;
                       res.set_content("no such picture", "text/plain");
                       return;
                   }
                   res.set_content(it->second, "image/png");
               });
    // One handler serves both tap paths, so their taps share one log in order of arrival.
    auto tap = [&clicks, print](const httplib::Request& req, httplib::Response& res) {
        clicks.Add(RawQuery(req));
        if (print) std::cout << "cross-promotion tap: " << RawQuery(req) << std::endl;
        res.set_content("OK", "text/plain");
    };
    server.Get("/WebCheckIcon/CrossPromoIconEvent.aspx", tap);
    server.Get("/web_services/CrossPromotionClick.aspx", tap);
    server.Get("/clicks", [&clicks](const httplib::Request&, httplib::Response& res) {
        // With no taps yet this is an empty array, "[]".
        res.set_content(nlohmann::json(clicks.Queries()).dump(), "application/json");
    });
}

} // namespace adsserver
