#include "toolkit/WebRequestUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "toolkit/AesUtil.h"

namespace Halvex {
namespace {

// Writes the bytes, creating the folder.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

void WebRequestUtil::RequestText(const std::string& url, std::function<void(const std::string&)> onCompleted) {
    auto request = engine::WebRequest::Get(url);
    SendRequest(request, std::nullopt, [onCompleted = std::move(onCompleted)](bool ok, engine::WebRequest* r) {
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
            finish(false, r ? std::optional<std::string>(r->Error()) : std::nullopt);
            return;
        }
        std::string text = r->Text();
        if (respNeedAes) {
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
    auto answer = [&callback](bool ok, engine::WebRequest* r) {
        if (callback) callback(ok, r);
    };
    if (!request || request->Url().empty()) {
        answer(false, nullptr);
        return;
    }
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
        if (path) std::filesystem::remove(*path, ec);
        engine::Log::Exception(std::string("[WebRequest] ") + e.what());
        answer(false, nullptr);
    }
}

}  // namespace Halvex
