#pragma once
// One request of the red-packet client on the engine's web requests: method, headers, a body
// of bytes or of form text, a time-out in milliseconds, an optional byte range. Its callback
// gets the status and the body of a 200 reply, the status alone for another success, and -1
// with the reason for a failure (no connection, an error status, a time-out, a reply past the
// engine's cap). Certificate checks are the engine's and always on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/services/redpacket/RedPacketMessage.h"

namespace engine {
class WebRequest;
}

namespace RedPacket {

struct HTTPResponse {
    std::int32_t statusCode = 0;  // -1 for a failure
    Bytes responseBytes;
    std::string error;
};

class HTTPRequest : public std::enable_shared_from_this<HTTPRequest> {
public:
    static constexpr std::int32_t ERR_EXCEPTION = -1;
    using Callback = std::function<void(const HTTPResponse&)>;

    HTTPRequest(std::string url, std::string method, int timeout, Callback callback);

    void SetPostData(const std::string& data);
    void AddPostData(const std::string& key, const std::string& value);
    // Each UTF-8 byte as "%" and its lower-case hexadecimal digits, without a leading zero.
    static std::string UrlEncode(const std::string& value);
    const std::string& PostText() const { return postBuilder; }
    void SetPostBytes(Bytes bytes) { postBytes = std::move(bytes); }
    void AddHeader(const std::string& key, const std::string& value) { headers[key] = value; }
    // The engine's requests have no proxy: a request with one fails with -1.
    void SetProxy(const std::string& ip, int port) { proxy = {ip, port}; }
    void SetContentType(const std::string& type) { contentType = type; }
    void SetRange(std::int64_t from) { range = from; }

    // Sends it; the callback runs on the main thread in a later frame.
    void Start();

    const std::string url;
    const int timeout;  // milliseconds
    const std::string method;

private:
    void OnResponse(engine::WebRequest& done);
    void CallBack(std::int32_t code, const std::string& content);

    Callback callback;
    std::optional<std::string> contentType;
    std::pair<std::string, int> proxy;
    std::int64_t range = -1;
    std::string postBuilder;
    Bytes postBytes;
    std::map<std::string, std::string> headers;
    std::shared_ptr<engine::WebRequest> _request;
};

}  // namespace RedPacket
