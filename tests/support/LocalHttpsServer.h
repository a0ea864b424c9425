#pragma once
// A real HTTPS server on 127.0.0.1 for tests of the clients that only speak TLS. At start it
// makes a certificate authority and a server certificate for 127.0.0.1 signed by it, written
// as PEM files in its own temporary folder; CaFile() names the authority's file, which a test
// hands to the web requests (WebRequest::SetCaFile) so the server is trusted and every check
// stays on. Routes are added before Start; it runs on a free port in its own thread.
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <memory>

class LocalHttpsServer {
public:
    LocalHttpsServer();
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    httplib::SSLServer& Routes() { return *_server; }
    void Start();
    void Stop();
    // "https://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;
    std::string CaFile() const { return (_folder / "ca.pem").string(); }

    // Blocks a handler until Stop.
    void Hold();

private:
    std::filesystem::path _folder;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
};
