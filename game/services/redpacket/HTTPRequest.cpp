/*
 * Collects the parts of one web request, sends it through the engine and turns the outcome into an
 * HTTPResponse. Headers, body and range must be set before Start, which reads them once.
 * OnResponse sorts the outcomes: a 200 with a body goes straight to the callback, the others go
 * through CallBack.
 */
#include "game/services/redpacket/HTTPRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "game/services/redpacket/NetworkManager.h"

namespace RedPacket {

HTTPRequest::HTTPRequest(std::string url_, std::string method_, int timeout_, Callback callback_)
    : url(std::move(url_)), timeout(timeout_), method([&] {
          // Start compares against upper-case names, so "post" works as well. The cast to unsigned
          // char is needed because toupper is undefined for negative values.
          std::string upper = std::move(method_);
          for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return upper;
      }()),
      callback(std::move(callback_)) {}

// Appends rather than replaces, and takes the text as already encoded.
void HTTPRequest::SetPostData(const std::string& data) {
    if (!postBuilder.empty()) postBuilder += "&";
    postBuilder += data;
}

void HTTPRequest::AddPostData(const std::string& key, const std::string& value) {
    if (!postBuilder.empty()) postBuilder += "&";
    // Only the value is encoded; the key goes in as given. After "a=1", adding key b with value "x
    // y" gives "a=1&b=%78%20%79".
    postBuilder += key + "=" + UrlEncode(value);
}

std::string HTTPRequest::UrlEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : value) {
        out += '%';
        if (c >= 16) out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

void HTTPRequest::Start() {
    // The engine's requests go direct; a proxy is refused rather than passed by.
    if (!proxy.first.empty()) {
        // The callback runs inside Start here, before it returns; the same holds for an
        // unsupported method below.
        CallBack(ERR_EXCEPTION, "Proxies are not supported");
        return;
    }
    std::string body;
    // Bytes take precedence: form text is sent only when no bytes were set.
    if (!postBytes.empty()) body.assign(postBytes.begin(), postBytes.end());
    else body = postBuilder;
    if (method == "GET") _request = engine::WebRequest::Get(url);
    else if (method == "HEAD") _request = engine::WebRequest::Head(url);
    else if (method == "POST") _request = engine::WebRequest::Post(url, std::move(body), contentType.value_or(""));
    else if (method == "PUT") _request = engine::WebRequest::Put(url, std::move(body), contentType.value_or(""));
    if (!_request) {
        CallBack(ERR_EXCEPTION, "The method " + method + " is not supported");
        return;
    }
    // The engine takes seconds; dividing by 1000.0 keeps the fraction, so 1500 ms becomes 1.5.
    _request->SetTimeout(timeout / 1000.0);
    for (const auto& [name, value] : headers) _request->SetRequestHeader(name, value);
    // POST and PUT were given the content type when the request was made.
    if (contentType && method != "POST" && method != "PUT") _request->SetRequestHeader("Content-Type", *contentType);
    if (range != -1) _request->SetRange(range);
    // Keeps this object alive until the reply arrives. It must already be owned by a shared_ptr,
    // or shared_from_this throws.
    auto self = shared_from_this();
    _request->Send([self](engine::WebRequest& done) { self->OnResponse(done); });
}

void HTTPRequest::OnResponse(engine::WebRequest& done) {
    _request.reset();
    const long status = done.ResponseCode();
    if (!done.Succeeded()) {
        // No reply, an error status, a time-out or a reply past the cap.
        CallBack(ERR_EXCEPTION, done.Error());
        return;
    }
    if (status != 200) {
        // A 204, for example, reaches the callback as its status with no bytes and no text.
        CallBack(static_cast<std::int32_t>(status), "");
        return;
    }
    if (method == "HEAD") {
        // The length is delivered as text in the response's error field, with status 200.
        CallBack(200, done.ResponseHeader("Content-Length"));
        return;
    }
    HTTPResponse response;
    response.statusCode = 200;
    const std::string text = done.Text();
    response.responseBytes.assign(text.begin(), text.end());
    if (callback) callback(response);
}

void HTTPRequest::CallBack(std::int32_t code, const std::string& content) {
    engine::Log::Info("Handle Http Callback, code:" + std::to_string(code) + " content:" + content);
    // Only failures also notify NetworkManager, and through the queue, so that notice comes from
    // the dispatcher's Update and not from within this call.
    if (code == ERR_EXCEPTION) MainThreadDispatcher::Enqueue([] { NetworkManager::ErrorCallBack(); });
    HTTPResponse response;
    response.statusCode = code;
    response.error = content;
    if (callback) callback(response);
}

}  // namespace RedPacket
