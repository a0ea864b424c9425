/*
 * Provides two loopback servers and a frame pump for tests of web requests. LocalHttpServer runs
 * the httplib server in a thread and can block handlers until Stop; RawHttpServer reads one
 * request from a plain socket, stores its text and sends a fixed reply. Both let the system choose
 * a port, so a test builds addresses with Url. PumpFrames ties them to the engine by alternating a
 * wait for web work with a frame step.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Runtime.h"
#include "engine/WebRequest.h"

void LocalHttpServer::Start() {
    // A short keep-alive stops idle client connections from delaying the end of the server thread.
    _server.set_keep_alive_timeout(1);
    // Binding happens on the caller's thread, so the port is known before Start returns.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
}

void LocalHttpServer::Stop() {
    {
        // The flag changes under the lock that Hold waits with; otherwise a handler could miss the
        // wake-up between testing it and sleeping.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Held handlers are released before the join, because the server thread finishes only after
    // its running handlers return.
    _released.notify_all();
    // Without a running thread there is nothing to stop, so a Stop before Start or a second one,
    // such as the destructor's, does no harm.
    if (_thread.joinable()) {
        _server.stop();
        _thread.join();
    }
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Hold() {
    std::unique_lock lock(_mutex);
    // The condition also covers a handler that arrives after Stop has set the flag: it returns at
    // once.
    _released.wait(lock, [this] { return _stopping; });
}

std::string LocalHttpServer::RefusingUrl(const std::string& path) {
    // A port that was just free: bound without listening, then closed again.
    int port = 0;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // The address has port 0, so bind picks a free one and getsockname reads it back. If a step
    // fails, the URL carries port 0.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

RawHttpServer::RawHttpServer(std::string reply) : _reply(std::move(reply)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(_listener, 1);
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, once the socket listens and the port is known.
    _thread = std::thread([this] {
        int fd = ::accept(_listener, nullptr, nullptr);
        if (fd < 0) return;
        std::string text;
        char buffer[4096];
        // Total bytes to read, unknown until the blank line after the headers arrives.
        std::size_t need = std::string::npos;
        while (need == std::string::npos || text.size() < need) {
            auto n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            auto end = text.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                std::size_t length = 0;
                auto at = text.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", and a match counts only before the end
                // of the headers, not in the body. With that end at 60 and a length of 5, the
                // request is 60 + 4 + 5 = 69 bytes.
                if (at != std::string::npos && at < end) length = std::stoul(text.substr(at + 16));
                need = end + 4 + length;
            }
        }
        {
            // Stored before the reply goes out, so a client that has its answer finds the request
            // here.
            std::lock_guard lock(_mutex);
            _request = text;
        }
        ::send(fd, _reply.data(), _reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    });
}

// Shutting the listener down wakes a thread still waiting in accept; without it the join would
// hang when no client ever came.
RawHttpServer::~RawHttpServer() {
    ::shutdown(_listener, SHUT_RDWR);
    ::close(_listener);
    if (_thread.joinable()) _thread.join();
}

std::string RawHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::string RawHttpServer::Request() {
    std::lock_guard lock(_mutex);
    return _request;
}

bool PumpFrames(const std::function<bool()>& done, int maxFrames, double waitSeconds) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine::WebRequest::WaitForCompletions(waitSeconds);
        engine::Runtime::Get().Step(0.05f);
    }
    // Checks once more, since the last frame may have brought the result.
    return done();
}
