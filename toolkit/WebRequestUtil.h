#pragma once
// Text downloads and JSON posts over the engine's web requests. Every completion comes on the
// main thread in a later frame; nothing here throws to the caller: a failure ends in the
// callback with false or nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/AudioClip.h"
#include "engine/Texture.h"
#include "engine/WebRequest.h"

namespace Halvex {

// Sound formats of downloads; the name ends the cache file's name. The engine decodes WAV only.
enum class AudioType { UNKNOWN, WAV };

class WebRequestUtil {
public:
    // GET; the reply text, or the empty text when the request failed.
    static void RequestText(const std::string& url, std::function<void(const std::string&)> onCompleted);

    // Downloads through a file cache in the persistent data folder, named by the URL's hash: a
    // cached file is read instead of the network unless `isForceNet`; a download refreshes it.
    // The callback gets the decoded texture (or sound) when `isCreate`, else null; null too when
    // the request fails or the bytes do not decode (the damaged cache file is then dropped).
    using ImageCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    using AudioCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;
    static void RequestImage(const std::string& url, ImageCallback callback, bool isForceNet = false, bool isCreate = true);
    static void RequestAudio(const std::string& url, AudioCallback callback, bool isForceNet = false, bool isCreate = true,
                             AudioType audioType = AudioType::WAV);
    // The cache folders, below the current persistent data folder.
    static std::string ImageCache();
    static std::string AudioCache();
    // The cache file names: the URL's hash in decimal (stable across runs), and for sounds the format.
    static std::string ImageCachePath(const std::string& url);
    static std::string AudioCachePath(const std::string& url, AudioType audioType);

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
