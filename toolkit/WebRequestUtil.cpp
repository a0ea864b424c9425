/*
 * Fetches text, images and sounds over HTTP and posts JSON, with every request passing through
 * SendRequest. Images and sounds go through RequestCached, which picks the cache file or the
 * network, lets SendRequest store a fresh download, then decodes the bytes and drops a file that
 * does not decode. Text requests and JSON posts give no path, so their replies are not written to
 * disk. No state is kept between calls beyond the cache files, whose names are computed from the
 * URL each time.
 */
#include "toolkit/WebRequestUtil.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Log.h"
#include "toolkit/AesUtil.h"
#include "toolkit/IOUtil.h"

namespace Halvex {
namespace {

// Writes the bytes, creating the folder.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::path target(path);
    // A folder that cannot be made is not reported here: the stream then fails to open, the write
    // does nothing, and the result is false.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// FNV-1a over the URL's bytes: the same name in every run, unlike std::hash.
std::uint32_t UrlHash(const std::string& url) {
    std::uint32_t h = 2166136261u;
    // The byte must be unsigned, or characters above 127 would sign-extend and change the hash.
    // The product wraps modulo 2^32, which is well defined for unsigned numbers. The URL "a" gives
    // 3826002220, so its WAV cache file is "3826002220.WAV". Changing this arithmetic orphans the
    // files already cached.
    for (unsigned char c : url) h = (h ^ c) * 16777619u;
    return h;
}

const char* NameOf(AudioType type) {
    switch (type) {
        case AudioType::WAV: return "WAV";
        case AudioType::UNKNOWN: break;
    }
    return "UNKNOWN";
}

// The download of a cached file, decoded by `decode` (bytes, error) when `isCreate`.
template <class T, class Decode>
void RequestCached(const std::string& url, const std::string& cachePath, bool isForceNet, bool isCreate,
                   std::function<void(std::shared_ptr<T>)> callback, Decode decode) {
    // Holds its own copy of the callback, because the reply arrives after this function has
    // returned. An empty callback is allowed.
    auto answer = [callback](std::shared_ptr<T> result) {
        if (callback) callback(std::move(result));
    };
    if (url.empty()) {
        answer(nullptr);
        return;
    }
    std::error_code ec;
    // With the error code overload, a failed lookup counts as not cached and leads to a download
    // instead of an exception.
    bool cached = !isForceNet && std::filesystem::is_regular_file(cachePath, ec);
    auto request = engine::WebRequest::Get(cached ? engine::WebRequest::FileUrl(cachePath) : url);
    WebRequestUtil::SendRequest(request, cachePath, [answer, isCreate, decode, url, cachePath](bool ok, engine::WebRequest* r) {
        // Without `isCreate` a good download also answers null, but SendRequest has stored the
        // file by then, so such a call fills the cache for later.
        if (!ok || !r || !isCreate) {
            answer(nullptr);
            return;
        }
        std::string body = r->Text();
        std::string error;
        std::shared_ptr<T> result = decode(engine::Bytes(body.begin(), body.end()), error);
        if (!result) {
            // A damaged file would fail every later cached request too.
            std::error_code removeError;
            std::filesystem::remove(cachePath, removeError);
            engine::Log::Error("[WebRequest] cannot decode the download of " + url + ": " + error);
        }
        answer(std::move(result));
    });
}

}  // namespace

std::string WebRequestUtil::ImageCache() {
    return IOUtil::GetCombinePath({engine::Application::PersistentDataPath(), "ImageCache"});
}

std::string WebRequestUtil::AudioCache() {
    return IOUtil::GetCombinePath({engine::Application::PersistentDataPath(), "AudioCache"});
}

std::string WebRequestUtil::ImageCachePath(const std::string& url) {
    return IOUtil::GetCombinePath({ImageCache(), std::to_string(UrlHash(url))});
}

std::string WebRequestUtil::AudioCachePath(const std::string& url, AudioType audioType) {
    // The format is part of the name, so one URL requested as two formats keeps two files.
    return IOUtil::GetCombinePath({AudioCache(), std::to_string(UrlHash(url)) + "." + NameOf(audioType)});
}

void WebRequestUtil::RequestImage(const std::string& url, ImageCallback callback, bool isForceNet, bool isCreate) {
    RequestCached<engine::Texture2D>(url, ImageCachePath(url), isForceNet, isCreate, std::move(callback),
                                     [url](const engine::Bytes& bytes, std::string& error) {
                                         return engine::Texture2D::DecodePng(url, bytes, &error);
                                     });
}

void WebRequestUtil::RequestAudio(const std::string& url, AudioCallback callback, bool isForceNet, bool isCreate,
                                  AudioType audioType) {
    // WAV is the one format the engine reads; any other answers null after the download.
    RequestCached<engine::AudioClip>(url, AudioCachePath(url, audioType), isForceNet, isCreate, std::move(callback),
                                     [url, audioType](const engine::Bytes& bytes, std::string& error) {
                                         if (audioType != AudioType::WAV) {
                                             // Returning null with this text makes RequestCached
                                             // log it and remove the file just downloaded.
                                             error = std::string("no decoder for ") + NameOf(audioType);
                                             return std::shared_ptr<engine::AudioClip>();
                                         }
                                         return engine::AudioClip::DecodeWav(url, bytes, &error);
                                     });
}

void WebRequestUtil::RequestText(const std::string& url, std::function<void(const std::string&)> onCompleted) {
    auto request = engine::WebRequest::Get(url);
    SendRequest(request, std::nullopt, [onCompleted = std::move(onCompleted)](bool ok, engine::WebRequest* r) {
        // The caller cannot tell a failed request from an empty reply, as both give the empty
        // text.
        if (onCompleted) onCompleted(ok && r ? r->Text() : std::string());
    });
}

void WebRequestUtil::SetRequestHeader(engine::WebRequest& request, const std::optional<std::string>& userToken) {
    request.SetRequestHeader("User-Agent", "Android Client");
    request.SetRequestHeader("Content-Type", "application/json;charset=utf-8");
    request.SetRequestHeader("token", userToken.value_or(""));
    request.SetRequestHeader("salt", "");
}

void WebRequestUtil::PostJson(const std::string& url, std::string postData, bool postNeedAes, FinishCallback onFinish,
                              const std::optional<std::string>& userToken, bool respNeedAes) {
    auto finish = [onFinish](bool ok, const std::optional<std::string>& text) {
        if (onFinish) onFinish(ok, text);
    };
    if (postNeedAes) {
        // Enciphering comes before the request is built, so a failure here answers at once and
        // nothing is sent.
        auto cipher = AesUtil::TryEncryptWithAES(postData);
        if (!cipher) {
            engine::Log::Error("[WebRequest] PostJson could not encipher the body for " + url);
            finish(false, std::nullopt);
            return;
        }
        postData = std::move(*cipher);
    }
    auto request = engine::WebRequest::Post(url, std::move(postData), "");
    request->SetTimeout(PostTimeoutSeconds);
    request->SetUseHttpContinue(false);
    SetRequestHeader(*request, userToken);
    SendRequest(request, std::nullopt, [finish, respNeedAes](bool ok, engine::WebRequest* r) {
        if (!ok) {
            // A null request means it never started, so there is no error text to pass on.
            finish(false, r ? std::optional<std::string>(r->Error()) : std::nullopt);
            return;
        }
        // No null check is needed, since SendRequest passes true only along with a request.
        std::string text = r->Text();
        if (respNeedAes) {
            // Removes every double quote, not just an outer pair: a reply of "abc" sent as a JSON
            // string becomes the bare abc before deciphering.
            std::erase(text, '"');
            auto plain = AesUtil::TryDecryptWithAES(text);
            if (!plain) {
                finish(false, std::string("The reply could not be deciphered"));
                return;
            }
            text = std::move(*plain);
        }
        finish(true, text);
    });
}

void WebRequestUtil::SendRequest(std::shared_ptr<engine::WebRequest> request, const std::optional<std::string>& localPath,
                                 SendCallback callback) {
    // Capturing by reference is enough because this is called only before SendRequest returns; the
    // completion below takes its own copy.
    auto answer = [&callback](bool ok, engine::WebRequest* r) {
        if (callback) callback(ok, r);
    };
    if (!request || request->Url().empty()) {
        answer(false, nullptr);
        return;
    }
    // An empty path counts as none, so nothing is written or removed for it.
    std::optional<std::string> path = localPath && !localPath->empty() ? localPath : std::nullopt;
    try {
        request->Send([callback, path](engine::WebRequest& r) {
            bool ok = r.Succeeded();
            if (ok && path && !r.Url().starts_with("file://") && !WriteFile(*path, r.Text()))
                engine::Log::Error("[WebRequest] could not write the download to " + *path);
            if (callback) callback(ok, &r);
        });
    } catch (const std::exception& e) {
        std::error_code ec;
        // Clears the target path when Send throws, using the overload that reports through `ec` so
        // that the cleanup does not throw in turn.
        if (path) std::filesystem::remove(*path, ec);
        engine::Log::Exception(std::string("[WebRequest] ") + e.what());
        answer(false, nullptr);
    }
}

}  // namespace Halvex
