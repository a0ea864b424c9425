#pragma once
// A loopback HTTPS stand-in of the user-report service for tests: it deciphers each request
// body with the transform's settings, keeps what came (path, query, headers, raw and plain
// body) and answers as the test says, by default with an enciphered envelope of code 200.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/WebRequest.h"
#include "game/services/userreport/HalvexUtils.h"
#include "tests/support/LocalHttpsServer.h"

struct UserReportRequest {
    std::string path, query, body, plain;
    httplib::Headers headers;
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string("<none>") : it->second;
    }
};

class UserReportServer {
public:
    using Answer = std::function<void(const UserReportRequest&, httplib::Response&)>;

    // The enciphered envelope text.
    static std::string Envelope(int code, const std::string& msg, const std::string& dataJson) {
        std::string plain = "{\"code\":" + std::to_string(code) + ",\"msg\":\"" + msg + "\"";
        if (!dataJson.empty()) plain += ",\"data\":" + dataJson;
        plain += "}";
        return ThirdInnerSdk::Base::HalvexUtils::encryptWithAES(plain);
    }

    UserReportServer() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            UserReportRequest seen;
            seen.path = req.path;
            auto q = req.target.find('?');
            seen.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
            seen.body = req.body;
            seen.plain = ThirdInnerSdk::Base::HalvexUtils::decryptWithAES(req.body).value_or("<does not decipher>");
            seen.headers = req.headers;
            Answer answer;
            {
                std::lock_guard lock(_mutex);
                _seen.push_back(seen);
                answer = _answer;
            }
            if (answer) answer(seen, res);
            else res.set_content(Envelope(200, "ok", "{}"), "text/plain");
        };
        _tls.Routes().Post(R"(/.*)", handle);
        _tls.Routes().Get(R"(/.*)", handle);
        _tls.Start();
    }

    // The web requests trust the server's authority from now on (until the world is reset).
    void Trust() { engine::WebRequest::SetCaFile(_tls.CaFile()); }

    void SetAnswer(Answer answer) {
        std::lock_guard lock(_mutex);
        _answer = std::move(answer);
    }
    std::vector<UserReportRequest> Seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }
    // The service root, written with a trailing "/".
    std::string Root() const { return _tls.Url("/"); }
    std::string Url(const std::string& path) const { return _tls.Url(path); }
    void Hold() { _tls.Hold(); }
    void Stop() { _tls.Stop(); }

private:
    LocalHttpsServer _tls;
    std::mutex _mutex;
    std::vector<UserReportRequest> _seen;
    Answer _answer;
};
