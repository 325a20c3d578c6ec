#pragma once
// A real HTTP server on 127.0.0.1 and an ephemeral port, for the tests of everything that makes web
// requests. A test registers its routes on routes() and then calls Start(); the destructor stops the
// accept loop and joins its thread. A holder whose handlers wait on its own state should declare the
// server as its last member and release the waits in its destructor, so they end before the join.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

// Long enough that only a real hang reaches it.
inline constexpr auto kServerDeadline = std::chrono::seconds(20);

// A loopback port with nothing listening on it (bound, read and closed again), for refused connections.
int UnusedLoopbackPort();

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& routes() { return server_; }
    // Binds a free port and runs the accept loop on its own thread; returns once the loop runs (a
    // stop() before that would be ignored and the join would hang). False when no port could be bound.
    bool Start();
    // Ends the accept loop and joins its thread; no-op when not running.
    void Stop();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path = "") const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace testsupport
