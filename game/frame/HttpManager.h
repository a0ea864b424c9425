#pragma once
// The service hub's HTTP manager: the log upload and a text download. The boot's log upload
// sends nothing; the upload routine runs only on a developer's request (tilegame --upload-logs)
// and sends the newest log archives, one multipart form each, to the configured address.
#include <functional>
#include <string>

#include "engine/Routine.h"

class HttpManager {
public:
    static constexpr int UploadLogMaxNum = 5;
    // A server that never answers ends the upload of that archive as a failure.
    static constexpr double UploadTimeoutSeconds = 60;

    // What the boot calls: this build keeps its logs on the device.
    void UploadLogFiles() {}

    // Archives the log folder, then posts the last UploadLogMaxNum archives of the log-zip
    // folder, last first, to the upload address; each sent archive is deleted, a failed one
    // stays for the next run. An address (UploadUrl) that is empty or not https:// is refused:
    // nothing is archived or sent.
    engine::Routine WWWUpload();
    void DownloadFile(const std::string& remoteConfigUrl, std::function<void(const std::string&)> action);
    engine::Routine WWWDownload(std::string remoteConfigUrl, std::function<void(const std::string&)> action);

    // The upload address: the setting TILEGAME_LOG_UPLOAD_URL, else PathUtils::LogUploadUrl
    // (empty).
    static std::string UploadUrl();
    // Whether the upload may send to `url`: an https:// address with a host.
    static bool IsUsableUploadUrl(const std::string& url);
};
