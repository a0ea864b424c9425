/*
 * Downloads one address to a file over several frames, resuming a partial file when asked. Init
 * starts the Download routine, which sends a HEAD request for the length and then a GET whose
 * handler writes to a temporary file that is moved to the target at the end. Received pieces are
 * queued by Receive and written by Deliver. The open stream belongs first to the downloader and
 * then to the handler, and CloseFile covers both. Each way out of Download calls OnFinish, with
 * ErrorFlag set on failure.
 */
#include "game/frame/shell/RHttpDownloader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

// In HTTP, 200 carries the whole file and 206 the requested range; other codes count as failure
// here.
bool IsGoodStatus(long status) { return status == 200 || status == 206; }

std::int64_t ContentLengthOf(const engine::WebRequest& request) {
    std::string text = request.ResponseHeader("Content-Length");
    std::int64_t n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // A missing, unreadable or negative length becomes 0, so the download still goes ahead, only
    // without a known total.
    return r.ec == std::errc() && n >= 0 ? n : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MemoryDownloadHandler

RHttpDownloader::MemoryDownloadHandler::MemoryDownloadHandler(std::unique_ptr<std::ofstream> stream,
                                                              std::string path, std::int64_t startPosition,
                                                              ReceiveDataAction receiveDataAction)
    : _stream(std::move(stream)),
      _path(std::move(path)),
      _startPosition(startPosition),
      _receiveDataAction(std::move(receiveDataAction)) {
    _pieces.reserve(BufferSize / 16384);
}

bool RHttpDownloader::MemoryDownloadHandler::ReceiveData(const char* data, std::size_t length) {
    if (!_stream || !_stream->is_open()) {
        LogManager::LogError("LoggingDownloadHandler :: ReceiveData - stream is null");
        return false;
    }
    if (!data || length == 0) {
        LogManager::LogError("LoggingDownloadHandler :: ReceiveData - received a null/empty buffer");
        return false;
    }
    _stream->write(data, static_cast<std::streamsize>(length));
    // The stream does not throw by default, so its state has to be checked after the write. Bytes
    // are counted and reported only once this check has passed.
    if (!*_stream) {
        LogManager::LogError("LoggingDownloadHandler :: ReceiveData - cannot write the file");
        return false;
    }
    DownloadedLength += static_cast<std::int64_t>(length);
    if (_receiveDataAction) _receiveDataAction(ContentLength, DownloadedLength);
    return true;
}

void RHttpDownloader::MemoryDownloadHandler::Dispose() {
    // Set first, so that a later Deliver returns without touching the closed stream. Pieces still
    // queued are dropped, and calling this twice does no harm.
    _disposed = true;
    if (_stream) _stream->close();
    _stream.reset();
    std::lock_guard lock(_mutex);
    _pieces.clear();
}

bool RHttpDownloader::MemoryDownloadHandler::Begin(long status) {
    // The whole file for a ranged request: appending it would corrupt the partial file, and
    // refusing it would fail every later resume as well.
    if (status == 200 && _startPosition > 0) _startOver = true;
    // Error pages pass through unwritten; the request reports their status.
    _accepting = IsGoodStatus(status);
    return true;
}

bool RHttpDownloader::MemoryDownloadHandler::Receive(std::string_view piece) {
    // Answering true while discarding the piece lets the request run to its end, so its status can
    // be reported.
    if (!_accepting) return true;
    std::lock_guard lock(_mutex);
    _pieces.emplace_back(piece);
    return true;
}

bool RHttpDownloader::MemoryDownloadHandler::Deliver() {
    if (_disposed) return true;
    std::vector<std::string> pieces;
    {
        std::lock_guard lock(_mutex);
        // The queue is emptied by a swap, so the lock is free again before the slower file writes
        // begin and Receive can go on adding pieces.
        pieces.swap(_pieces);
    }
    // The exchange clears the flag, so the file is emptied just once, before the first piece is
    // written. The length had been reduced by the resumed part, which now arrives again and is
    // added back: with 300 of 1000 bytes on disk, 700 becomes 1000.
    if (_startOver.exchange(false) && _stream) {
        _stream->close();
        _stream->open(_path, std::ios::binary | std::ios::trunc);
        ContentLength += _startPosition;
    }
    // After a failed write the remaining pieces are lost with the local list, so the file ends at
    // the failure.
    for (const auto& piece : pieces)
        if (!ReceiveData(piece.data(), piece.size())) return false;
    return true;
}

std::string RHttpDownloader::MemoryDownloadHandler::Failure() const {
    return "Download handler failed";
}

// ---------------------------------------------------------------------------------------------
// RHttpDownloader

RHttpDownloader* RHttpDownloader::Load(const std::string& url, const std::string& saveFullPath,
                                       ReceiveDataAction receiveDataAction, bool useContinue, int timeout,
                                       bool needtolower) {
    // Each download gets its own scene object, which is kept across scene changes. The call
    // returns while the download is still running; WaitForCompleteAsync is the way to wait for it.
    engine::SceneObject* go = engine::SceneObject::Create("HttpDownloader+" + url);
    auto* downloader = go->AddComponent<RHttpDownloader>();
    downloader->Init(url, saveFullPath, std::move(receiveDataAction), useContinue, timeout, needtolower);
    engine::Object::DontDestroyOnLoad(go);
    return downloader;
}

void RHttpDownloader::Init(const std::string& url, const std::string& saveFullPath,
                           ReceiveDataAction receiveDataAction, bool useContinue, int timeout, bool needtolower) {
    _url = url;
    if (needtolower)
        std::transform(_url.begin(), _url.end(), _url.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A bare file name means the working folder; the final move needs the folder spelt out.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(saveFullPath, ec);
    _saveFullPath = ec || saveFullPath.empty() ? saveFullPath : absolute.generic_string();
    // A target "data/a.zip" is collected in "data/a.download", in the same folder, so the target
    // name appears only after a complete download.
    _tempDownloadPath = PathUtils::GetPathWithoutExtension(_saveFullPath) + ".download";
    _receiveDataAction = std::move(receiveDataAction);
    _useContinue = useContinue;
    _timeOut = timeout;
    // On the downloader itself, so that destroying it stops the download.
    StartRoutine(Download(), "Download");
}

engine::Routine RHttpDownloader::Download() {
    std::filesystem::path target(_saveFullPath);
    if (target.has_parent_path()) {
        try {
            PathUtils::DirectoryCreate(target.parent_path().generic_string(), true);
        } catch (const std::filesystem::filesystem_error& e) {
            // The code is 0 because no request has been sent yet.
            LogManager::LogErrorFormat("下载{0}失败, code:{1}, error:{2}", _url, 0, e.what());
            ErrorFlag = true;
            OnFinish();
            co_return;
        }
    }

    std::int64_t startPosition = 0;
    std::error_code ec;
    if (_useContinue && std::filesystem::is_regular_file(_tempDownloadPath, ec)) {
        // The size of the partial file is the offset to go on from, and append mode keeps what it
        // already holds. Without resuming, an old partial file is removed and the download starts
        // from an empty one.
        startPosition = static_cast<std::int64_t>(std::filesystem::file_size(_tempDownloadPath, ec));
        if (ec) startPosition = 0;
        _stream = std::make_unique<std::ofstream>(_tempDownloadPath, std::ios::binary | std::ios::app);
        LogManager::LogFormat("Resume.... from {0}", startPosition);
    } else {
        std::filesystem::remove(_tempDownloadPath, ec);
        _stream = std::make_unique<std::ofstream>(_tempDownloadPath, std::ios::binary | std::ios::trunc);
    }

    auto head = engine::WebRequest::Head(_url);
    head->SetTimeout(_timeOut);
    _uwr = head;
    head->Send();
    // Progress is not watched for the HEAD request, which relies on the timeout set on the request
    // itself.
    co_await Await(head, false);
    if (!head->Succeeded() || !IsGoodStatus(head->ResponseCode())) {
        Fail(*head);
        // No handler exists yet, so the stream is still the downloader's own and is closed
        // directly.
        CloseFile();
        OnFinish();
        co_return;
    }

    LogManager::LogFormat("开始下载{0}, 存放目录{1}", _url, _saveFullPath);
    auto get = engine::WebRequest::Get(_url);
    // The stream moves into the handler here. From now on _stream is empty and disposing the
    // handler is what closes the file.
    _downloadHandler =
        std::make_shared<MemoryDownloadHandler>(std::move(_stream), _tempDownloadPath, startPosition, _receiveDataAction);
    // The expected length covers only what is still to come: 1000 bytes in total with 300 on disk
    // gives 700. The lower bound of 0 covers an unknown length or a partial file larger than the
    // total.
    _downloadHandler->ReceiveContentLength(std::max<std::int64_t>(0, ContentLengthOf(*head) - startPosition));
    get->SetDownloadHandler(_downloadHandler);
    // The range is open-ended, for example "bytes=300-". A fresh download sends no such header.
    if (startPosition > 0) get->SetRequestHeader("Range", "bytes=" + std::to_string(startPosition) + "-");
    _uwr = get;
    get->Send();
    co_await Await(get, true);

    // Closing comes before the move so that buffered data reaches the disk and the file is not
    // held open while it is renamed. When the request fails, the temporary file stays for a later
    // resume.
    CloseFile();
    if (!get->Succeeded() || !IsGoodStatus(get->ResponseCode())) {
        Fail(*get);
    } else {
        _downloadHandler->CompleteContent();
        std::string failure;
        try {
            FileUtils::FileMove(_tempDownloadPath, _saveFullPath);
        } catch (const std::filesystem::filesystem_error& e) {
            failure = e.what();
        }
        std::error_code moved;
        // The move is checked by its result too, so one that ends without an exception but leaves
        // no file also counts as a failure.
        if (failure.empty() && !std::filesystem::is_regular_file(_saveFullPath, moved))
            failure = "The file could not be moved to " + _saveFullPath;
        if (!failure.empty()) {
            LogManager::LogErrorFormat("下载{0}失败, code:{1}, error:{2}", _url, get->ResponseCode(), failure);
            ErrorFlag = true;
        }
    }
    OnFinish();
}

engine::Routine RHttpDownloader::Await(std::shared_ptr<engine::WebRequest> request, bool watchProgress) {
    double lastProgressAt = engine::Time::RealtimeSinceStartupAsDouble();
    std::int64_t lastBytes = 0;
    while (!request->IsDone()) {
        co_await engine::NextFrame{};
        // Once the time limit has struck, Abort is not repeated; the loop only waits for the
        // request to report that it is done.
        if (!watchProgress || _timeOut <= 0 || _timedOut) continue;
        double now = engine::Time::RealtimeSinceStartupAsDouble();
        std::int64_t bytes = request->DownloadedBytes();
        if (bytes != lastBytes) {
            lastBytes = bytes;
            // The limit applies to silence, not to the whole download. With a limit of 10, bytes
            // last seen at second 4 lead to an abort on the first frame at second 14 or later,
            // while a slow transfer that keeps moving goes on.
            lastProgressAt = now;
        } else if (now - lastProgressAt >= _timeOut) {
            _timedOut = true;
            request->Abort();
        }
    }
}

void RHttpDownloader::Fail(const engine::WebRequest& request) {
    // A request aborted by Await is reported as a timeout rather than with the error the abort
    // itself leaves.
    std::string error = _timedOut ? std::string("Request timeout") : request.Error();
    LogManager::LogErrorFormat("下载{0}失败, code:{1}, error:{2}", _url, request.ResponseCode(), error);
    ErrorFlag = true;
}

void RHttpDownloader::CloseFile() {
    if (_downloadHandler) _downloadHandler->Dispose();
    if (_stream) _stream->close();
    _stream.reset();
}

engine::Routine RHttpDownloader::WaitForCompleteAsync() {
    // The downloader may be destroyed during the wait, so it is held by a reference that can be
    // tested, and the address is copied for the message. A destroyed downloader counts as a failed
    // load.
    engine::Ref<RHttpDownloader> self(this);
    std::string url = _url;
    while (self && !self->IsFinished()) co_await engine::NextFrame{};
    if (!self || self->IsError()) LogManager::LogError("Load fail : ", url);
}

void RHttpDownloader::Dispose() {
    // Destroying the scene object takes the component with it, and OnDestroy then does the actual
    // clean-up.
    if (auto* go = GetSceneObject()) engine::Object::Destroy(go);
}

void RHttpDownloader::OnDestroy() {
    if (_uwr && !_uwr->IsDone()) _uwr->Abort();
    CloseFile();
    // A finished download keeps its result. One cut short is marked both finished and failed, so
    // nobody polling it waits forever or takes it for a success.
    if (_finishedFlag) return;
    _finishedFlag = true;
    ErrorFlag = true;
    LogManager::LogFormat("[HttpDownloader]Not finish but destroy: {0}", _url);
}
