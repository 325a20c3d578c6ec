#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whether this machine can reach the internet, told from what the system knows without sending
// anything: a network interface other than loopback that is up and running and has a route, or a
// named server (the ads server) whose host resolves without asking a name server (a literal address,
// "localhost" or a name of the hosts file). Never blocks on the network.
class Reachability {
public:
    struct Interface {
        std::string name;
        bool up = false;       // IFF_UP and IFF_RUNNING
        bool loopback = false; // IFF_LOOPBACK
    };

    // The rule, from the facts: `routeTable` is the text of /proc/net/route (interface names in its
    // first column after the header line); `hostResolves` whether the named server's host resolves.
    static bool Decide(const std::vector<Interface>& interfaces, std::string_view routeTable, bool hostResolves);

    // The facts of this machine now, then the rule. Cheap (no network traffic): a few system calls.
    static bool Probe();
    // Replaces the facts of Probe on a platform that has none of these (a browser asks its own
    // online flag); an empty function restores them.
    static void SetProbe(std::function<bool()> probe);

    // The server whose host counts as a way out (host only, or a URL: its host is taken); empty for none.
    static void SetServer(std::string_view urlOrHost);
    // "http://user@host:8080/path" -> "host"; "[::1]:80" -> "::1"; "" when there is none.
    static std::string HostOf(std::string_view urlOrHost);
    // True when `host` resolves from the hosts file or is a literal address (no DNS query).
    static bool ResolvesLocally(const std::string& host);
};

} // namespace engine
