/*
 * Uploads log archives and downloads text, both as routines that wait for the web request without
 * blocking the frame. WWWUpload checks the address first, has the log manager compress its files,
 * then posts the archives one after another and deletes those that went through. DownloadFile
 * starts WWWDownload on the entrance root, and the body reaches the caller through a callback that
 * runs on success.
 */
#include "game/frame/HttpManager.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/WebRequest.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/core/Version.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/SystemSetting.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/device/PlatformDevice.h"
#include "game/frame/log/LogManager.h"

std::string HttpManager::UploadUrl() {
    const char* setting = std::getenv("TILEGAME_LOG_UPLOAD_URL");
    // A variable that is set but empty still counts as set: it gives an empty address, which
    // WWWUpload refuses, and not the built-in one.
    return setting ? std::string(setting) : PathUtils::LogUploadUrl;
}

bool HttpManager::IsUsableUploadUrl(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || url.size() <= colon + 3) return false;
    std::string scheme = url.substr(0, colon);
    // Scheme names are case-blind.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https";
}

engine::Routine HttpManager::WWWUpload() {
    // The device id, the account and the logs go nowhere but to a checked HTTPS address.
    const std::string uploadURL = UploadUrl();
    if (uploadURL.empty()) {
        LogManager::LogError("UploadLogFiles: no upload address is set (TILEGAME_LOG_UPLOAD_URL); nothing is sent");
        co_return;
    }
    if (!IsUsableUploadUrl(uploadURL)) {
        LogManager::LogError("UploadLogFiles: the upload address is not an HTTPS address; nothing is sent");
        co_return;
    }
    LogManager* log = LogManager::Instance();
    if (!log) co_return;
    co_await ContextEntranceUtils::StaticStartRoutine(log->CompressAllLogFiles(), "CompressAllLogFiles");

    const std::optional<std::vector<std::string>> logZipFiles = log->GetLogZipFiles();
    if (!logZipFiles) {
        LogManager::LogError("UploadLogFiles is null");
        co_return;
    }
    const int count = static_cast<int>(logZipFiles->size());
    // Counts down from the end of the list. With 8 archives i runs from 7 to 3, with 3 archives
    // from 2 to 0, and an empty list starts at -1 and sends nothing. The index has to be signed
    // for that.
    for (int i = count - 1; i >= 0 && i >= count - UploadLogMaxNum; --i) {
        const std::string& path = (*logZipFiles)[static_cast<std::size_t>(i)];
        if (path.empty()) {
            LogManager::LogError("UploadLogFiles is null");
            continue;
        }
        LogManager::Log("Start to UploadLogFiles ", path, ", size:", path.size());
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            LogManager::LogError("Failed to CompressAllLogFiles ", path);
            continue;
        }
        const std::optional<FileUtils::Bytes> bytes = FileUtils::ReadAllBytes(path);
        if (!bytes) {
            LogManager::LogError("Failed to CompressAllLogFiles ", path);
            continue;
        }
        LogManager::Log(path, ", size is :", bytes->size());

        // Each archive gets a new form, since the form is moved into its request. A missing
        // device, record or setting leaves its field empty and does not stop the upload.
        engine::WebForm form;
        PlatformDevice* device = PlatformDevice::Instance();
        form.AddField("platform", device && device->Platform ? *device->Platform : std::string());
        form.AddField("version", Version::GetAppVersion());
        form.AddField("udid", device ? device->Udid : std::string());
        GameRecord* record = ManagerMediator::GameRecord();
        std::shared_ptr<SystemSetting> system = record ? record->System() : nullptr;
        form.AddField("user", system ? system->LastAccount : std::string());
        form.AddBinaryData("file", std::string(bytes->begin(), bytes->end()),
                           std::filesystem::path(path).filename().string(), "lzma");
        auto post = engine::WebRequest::Post(uploadURL, std::move(form));
        post->SetTimeout(UploadTimeoutSeconds);
        post->Send();
        // Waiting here keeps the uploads one at a time; a failed one keeps its file and the loop
        // goes on with the next.
        co_await post;
        if (!post->Error().empty()) {
            LogManager::LogError("Failed to upload file[", path, "] from [", uploadURL, " because ", post->Error());
            continue;
        }
        // The error code form does not throw; an archive that could not be deleted stays in place.
        std::filesystem::remove(path, ec);
    }
}

void HttpManager::DownloadFile(const std::string& remoteConfigUrl, std::function<void(const std::string&)> action) {
    ContextEntranceUtils::StaticStartRoutine(WWWDownload(remoteConfigUrl, std::move(action)), "WWWDownload");
}

// The parameters are taken by value so that the routine owns them while it is suspended; a
// reference could outlive the caller's string.
engine::Routine HttpManager::WWWDownload(std::string remoteConfigUrl, std::function<void(const std::string&)> action) {
    auto get = engine::WebRequest::Get(remoteConfigUrl);
    get->Send();
    co_await get;
    const std::string body = get->Text();
    // An empty body counts as a failure even without an error text, so the callback is not called
    // with an empty string.
    if (!get->Error().empty() || body.empty()) {
        LogManager::LogError(get->Error());
        co_return;
    }
    if (!action) co_return;
    try {
        action(body);
    } catch (const std::exception& e) {
        LogManager::LogError(e.what());
    }
}
