#pragma once
// A resumable file download on its own scene object: a HEAD request for the size, then a GET
// into a ".download" file next to the target, which is moved onto the target only when the
// whole body came. A broken download leaves that file as the resume point of the next one.
// The GET fails when no byte arrives for the time-out, so a silent server cannot hold it.
#include <atomic>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WebRequest.h"

class RHttpDownloader : public engine::Script {
public:
    // (content length, bytes received); runs on the main thread.
    using ReceiveDataAction = std::function<void(std::int64_t, std::int64_t)>;

    // Receives the body: pieces come from the web worker and are written to the file on the
    // main thread. A 206 reply extends the partial file; a 200 reply is the whole file, so to
    // a ranged request (a server that ignores ranges) it starts the file again from zero.
    class MemoryDownloadHandler final : public engine::DownloadHandler {
    public:
        static constexpr std::size_t BufferSize = 204800;

        MemoryDownloadHandler(std::unique_ptr<std::ofstream> stream, std::string path, std::int64_t startPosition,
                              ReceiveDataAction receiveDataAction);

        // False stops the request.
        bool ReceiveData(const char* data, std::size_t length);
        void ReceiveContentLength(std::int64_t contentLength) { ContentLength = contentLength; }
        void CompleteContent() {}
        // Closes the file; later pieces are dropped.
        void Dispose();

        std::int64_t ContentLength = 0;
        std::int64_t DownloadedLength = 0;

        bool Begin(long status) override;
        bool Receive(std::string_view piece) override;
        bool Deliver() override;
        std::string Failure() const override;

    private:
        std::unique_ptr<std::ofstream> _stream;  // main thread
        const std::string _path;
        const std::int64_t _startPosition;
        ReceiveDataAction _receiveDataAction;
        bool _disposed = false;
        std::mutex _mutex;
        std::vector<std::string> _pieces;
        std::atomic<bool> _accepting{false};
        std::atomic<bool> _startOver{false};
    };

    static RHttpDownloader* Load(const std::string& url, const std::string& saveFullPath,
                                 ReceiveDataAction receiveDataAction = {}, bool useContinue = true, int timeout = 10,
                                 bool needtolower = false);
    void Init(const std::string& url, const std::string& saveFullPath, ReceiveDataAction receiveDataAction,
              bool useContinue, int timeout, bool needtolower);

    // Waits a frame at a time until the download ended; logs a failure.
    engine::Routine WaitForCompleteAsync();
    void OnFinish() { _finishedFlag = true; }
    // Destroys the downloader's scene object.
    void Dispose();

    const std::string& Url() const { return _url; }
    void SetUrl(std::string url) { _url = std::move(url); }
    const std::string& SaveFullPath() const { return _saveFullPath; }
    const std::string& TempDownloadPath() const { return _tempDownloadPath; }
    float Progress() const { return _progress; }
    void SetProgress(float progress) { _progress = progress; }
    bool IsFinished() const { return ErrorFlag || _finishedFlag; }
    bool IsError() const { return ErrorFlag; }

    bool ErrorFlag = false;
    int TotalSize = INT_MAX;

protected:
    void OnDestroy() override;

private:
    engine::Routine Download();
    // Waits for the request; with a time-out, aborts it once no byte came for that long.
    engine::Routine Await(std::shared_ptr<engine::WebRequest> request, bool watchProgress);
    void Fail(const engine::WebRequest& request);
    void CloseFile();

    std::string _url;
    std::string _saveFullPath;
    std::string _tempDownloadPath;
    bool _useContinue = true;
    int _timeOut = 10;
    ReceiveDataAction _receiveDataAction;
    std::shared_ptr<MemoryDownloadHandler> _downloadHandler;
    std::shared_ptr<engine::WebRequest> _uwr;
    std::unique_ptr<std::ofstream> _stream;  // until the body request takes it
    bool _timedOut = false;
    bool _finishedFlag = false;
    float _progress = 0;
};
