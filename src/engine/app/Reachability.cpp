/*
 * Decides whether there is a way out by collecting local facts and handing them to Decide, which
 * touches no system state itself. Probe copies the server host and the platform probe under one
 * mutex, then works without it; the setters change them under the same mutex.
 */
#include "engine/app/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

// Guards both settings below; their accessors take no lock, so callers must hold it.
std::mutex serverMutex;
std::string& ServerHost() {
    static std::string host;
    return host;
}
std::function<bool()>& PlatformProbe() {
    static std::function<bool()> probe;
    return probe;
}

// Interface names that carry at least one route, from the kernel's route table text.
bool HasRoute(std::string_view routeTable, const std::string& name) {
    std::istringstream in{std::string(routeTable)};
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string iface;
        if (row >> iface && iface == name) return true;
    }
    return false;
}

std::string ReadRouteTable() {
    std::ifstream in("/proc/net/route");
    std::stringstream ss;
    // A file that cannot be opened leaves the text empty, so no interface has a route.
    ss << in.rdbuf();
    return ss.str();
}

std::vector<Reachability::Interface> ListInterfaces() {
    std::vector<Reachability::Interface> out;
    ifaddrs* list = nullptr;
    // An empty list leaves the decision to the host alone.
    if (getifaddrs(&list) != 0) return out;
    // An interface can appear once per address, so names can repeat; Decide needs just one match.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        Reachability::Interface i;
        i.name = a->ifa_name;
        i.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        out.push_back(std::move(i));
    }
    freeifaddrs(list);
    return out;
}

} // namespace

bool Reachability::Decide(const std::vector<Interface>& interfaces, std::string_view routeTable, bool hostResolves) {
    if (hostResolves) return true;
    for (const Interface& i : interfaces)
        if (i.up && !i.loopback && HasRoute(routeTable, i.name)) return true;
    return false;
}

bool Reachability::Probe() {
    std::string host;
    std::function<bool()> platform;
    {
        // Released before the probe runs, since the mutex is not recursive and the function may
        // call SetProbe or SetServer.
        std::lock_guard lock(serverMutex);
        host = ServerHost();
        platform = PlatformProbe();
    }
    if (platform) return platform();
    const bool resolves = !host.empty() && ResolvesLocally(host);
    return Decide(ListInterfaces(), ReadRouteTable(), resolves);
}

void Reachability::SetProbe(std::function<bool()> probe) {
    std::lock_guard lock(serverMutex);
    PlatformProbe() = std::move(probe);
}

void Reachability::SetServer(std::string_view urlOrHost) {
    std::lock_guard lock(serverMutex);
    ServerHost() = HostOf(urlOrHost);
}

std::string Reachability::HostOf(std::string_view s) {
    if (auto scheme = s.find("://"); scheme != std::string_view::npos) s.remove_prefix(scheme + 3);
    s = s.substr(0, s.find_first_of("/?#"));
    if (auto at = s.rfind('@'); at != std::string_view::npos) s.remove_prefix(at + 1);
    // Brackets come before the port cut because IPv6 addresses contain colons: in "[::1]:80" the
    // bracket closes at 4, so three characters from 1 give "::1".
    if (!s.empty() && s.front() == '[') {
        auto close = s.find(']');
        return close == std::string_view::npos ? std::string() : std::string(s.substr(1, close - 1));
    }
    return std::string(s.substr(0, s.find(':')));
}

bool Reachability::ResolvesLocally(const std::string& host) {
    if (host.empty()) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Makes getaddrinfo reject names outright rather than query a name server.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) == 0) {
        freeaddrinfo(res);
        return true;
    }
    if (host == "localhost") return true;
    // The hosts file, read here rather than through the resolver, which would ask a name server.
    std::ifstream hosts("/etc/hosts");
    std::string line;
    while (std::getline(hosts, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream row(line);
        std::string address, name;
        // Blank and comment-only lines have no address; on others, each word after it is a name or
        // alias.
        if (!(row >> address)) continue;
        while (row >> name)
            if (name == host) return true;
    }
    return false;
}

} // namespace engine
