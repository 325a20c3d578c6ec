#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

int UnusedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 1; // port 1 is privileged and closed on any test machine
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    close(fd);
    return ok ? ntohs(addr.sin_port) : 1;
}

LoopbackServer::LoopbackServer() {
    // Without it every request on a reused connection waits 43 ms for Nagle's algorithm.
    server_.set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start() {
    if (thread_.joinable()) return true;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // bind_to_any_port already listens, so requests made before the thread runs just queue.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto end = std::chrono::steady_clock::now() + kServerDeadline;
    while (!server_.is_running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_.is_running();
}

void LoopbackServer::Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace testsupport
