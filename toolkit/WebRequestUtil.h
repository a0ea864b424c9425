#pragma once
// Text downloads and JSON posts over the engine's web requests. Every completion comes on the
// main thread in a later frame; nothing here throws to the caller: a failure ends in the
// callback with false or nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/WebRequest.h"

namespace Halvex {

class WebRequestUtil {
public:
    // GET; the reply text, or the empty text when the request failed.
    static void RequestText(const std::string& url, std::function<void(const std::string&)> onCompleted);

    // Posts a JSON text, enciphered with the default AES key when `postNeedAes`. With
    // `respNeedAes` the reply is deciphered after its double quotes are dropped; a reply that
    // cannot be deciphered is a failure. `onFinish(true, reply)` or `onFinish(false, error)`,
    // the error being nothing when the request never started.
    using FinishCallback = std::function<void(bool ok, const std::optional<std::string>& text)>;
    static void PostJson(const std::string& url, std::string postData, bool postNeedAes, FinishCallback onFinish,
                         const std::optional<std::string>& userToken = std::nullopt, bool respNeedAes = false);

    // Sends a prepared request. A missing request or URL answers false and nothing at once.
    // On success, a downloaded (not "file://") body is written to `localPath` when one is given.
    using SendCallback = std::function<void(bool ok, engine::WebRequest* request)>;
    static void SendRequest(std::shared_ptr<engine::WebRequest> request, const std::optional<std::string>& localPath,
                            SendCallback callback);

    // The four JSON headers: User-Agent, Content-Type, token (empty without a user), salt.
    static void SetRequestHeader(engine::WebRequest& request, const std::optional<std::string>& userToken);

    static constexpr double PostTimeoutSeconds = 10;
};

}  // namespace Halvex
