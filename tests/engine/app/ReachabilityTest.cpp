// The desktop's reachability rule, from made-up system facts, and the host taken from a server address.
#include "engine/app/Reachability.h"

#include <gtest/gtest.h>

namespace {

using engine::Reachability;
using If = Reachability::Interface;

constexpr const char* kRoutes = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                                "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";

TEST(Reachability, AnInterfaceOtherThanLoopbackThatIsUpAndRoutedIsAWayOut) {
    const struct {
        const char* name;
        std::vector<If> interfaces;
        const char* routes;
        bool hostResolves;
        bool reachable;
    } cases[] = {
        {"wired and routed", {{"lo", true, true}, {"eth0", true, false}}, kRoutes, false, true},
        {"only loopback", {{"lo", true, true}}, kRoutes, false, false},
        {"cable out (down)", {{"lo", true, true}, {"eth0", false, false}}, kRoutes, false, false},
        {"up but no route", {{"lo", true, true}, {"wlan0", true, false}}, kRoutes, false, false},
        {"empty route table", {{"eth0", true, false}}, "Iface\tDestination\n", false, false},
        {"header named like the interface is not a route",
         {{"Iface", true, false}},
         "Iface\tDestination\n",
         false,
         false},
        {"no interface, the server's host resolves", {}, "", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reachability::Decide(c.interfaces, c.routes, c.hostResolves), c.reachable) << c.name;
}

TEST(Reachability, TheServersHostIsTakenFromItsAddress) {
    const struct {
        const char* in;
        const char* host;
    } cases[] = {
        {"http://127.0.0.1:8257", "127.0.0.1"},
        {"https://ads.example.com/web_services/RequestInfo.aspx?x=1", "ads.example.com"},
        {"http://user@host:8080/path", "host"},
        {"http://[::1]:80/", "::1"},
        {"localhost", "localhost"},
        {"", ""},
        {"http://[::1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Reachability::HostOf(c.in), c.host) << c.in;
}

TEST(Reachability, LiteralAddressesAndLocalhostResolveWithoutANameServer) {
    EXPECT_TRUE(Reachability::ResolvesLocally("127.0.0.1"));
    EXPECT_TRUE(Reachability::ResolvesLocally("::1"));
    EXPECT_TRUE(Reachability::ResolvesLocally("localhost"));
    EXPECT_FALSE(Reachability::ResolvesLocally(""));
    // A name only a name server could answer is not looked up (that could block for seconds).
    EXPECT_FALSE(Reachability::ResolvesLocally("no-such-host.invalid"));
}

} // namespace

// A platform without interfaces or a route table to read (a browser) answers through its own probe.
TEST(Reachability, APlatformProbeAnswersInsteadOfTheSystemsFacts) {
    for (bool online : {false, true}) {
        engine::Reachability::SetProbe([online] { return online; });
        EXPECT_EQ(engine::Reachability::Probe(), online);
    }
    engine::Reachability::SetProbe(nullptr);
    engine::Reachability::SetServer("127.0.0.1");
    EXPECT_TRUE(engine::Reachability::Probe()); // the system's facts again: a literal address resolves
    engine::Reachability::SetServer("");
}
