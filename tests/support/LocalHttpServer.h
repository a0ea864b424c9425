#pragma once
// A real HTTP server on 127.0.0.1 for tests of web requests: routes are added before Start,
// it runs on a free port in its own thread and stops when the object goes. Handlers that must
// never answer wait on Hold() until the test ends.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return _server; }
    void Start();
    void Stop();
    int Port() const { return _port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;

    // Blocks a handler until Stop.
    void Hold();

    // A loopback address on which nothing listens.
    static std::string RefusingUrl(const std::string& path);

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
};

// Answers one request with a fixed reply and keeps the request's raw text, for what the
// server library hides (headers with empty values).
class RawHttpServer {
public:
    explicit RawHttpServer(std::string reply);
    ~RawHttpServer();
    std::string Url(const std::string& path) const;
    // The request as it came, once it has.
    std::string Request();

private:
    int _listener = -1;
    int _port = 0;
    std::string _reply;
    std::thread _thread;
    std::mutex _mutex;
    std::string _request;
};

// Steps frames of 0.05 s until `done` holds or `maxFrames` ran; between frames it waits up to
// `waitSeconds` for the web worker to finish something. True when `done` held.
bool PumpFrames(const std::function<bool()>& done, int maxFrames = 4000, double waitSeconds = 0.05);
