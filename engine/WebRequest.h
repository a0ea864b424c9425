#pragma once
// Web requests: GET, POST, HEAD and PUT over libcurl, all driven by one worker thread.
// Send() hands a request to the worker; its completion (and the pieces of a streamed
// download) reach the main thread in the input phase of a later frame, never inside Send.
// A request is awaitable from a routine (`co_await request;`). Certificate checks are always
// on. The time-out counts the runtime's real time, so a stepped clock decides it exactly.
// Only http, https and file addresses are fetched; redirects follow over http and https.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Where a response body goes. Begin, Receive and End run on the worker thread; Deliver runs
// on the main thread every frame while the request is in flight and once before completion.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    // The response has begun with this status (0 for file addresses); false refuses it.
    virtual bool Begin(long status) { (void)status; return true; }
    // One piece of the body; false stops the download.
    virtual bool Receive(std::string_view piece) = 0;
    // The body ended; `complete` is false when the transfer broke off.
    virtual void End(bool complete) { (void)complete; }
    // False stops the download.
    virtual bool Deliver() { return true; }
    // Why the handler refused, for the request's error text.
    virtual std::string Failure() const { return "Download handler failed"; }
};

// Keeps the whole body in memory, up to a cap: a longer reply stops the download and fails
// the request, so an endless reply cannot grow the process.
class DownloadHandlerBuffer final : public DownloadHandler {
public:
    // The cap of every in-memory reply: the setting TILEGAME_MAX_REPLY_BYTES (a positive
    // number of bytes), else 16 MiB.
    static constexpr std::size_t DefaultMaxBytes = 16u << 20;
    static std::size_t MaxBytes();
    // Host and tests; 0 puts back the setting's value.
    static void SetMaxBytes(std::size_t bytes);

    DownloadHandlerBuffer() : _max(MaxBytes()) {}
    bool Receive(std::string_view piece) override {
        if (piece.size() > _max - _data.size()) return false;
        _data.append(piece);
        return true;
    }
    std::string Failure() const override { return "The reply is longer than " + std::to_string(_max) + " bytes"; }
    // The body; read it once the request is done.
    const std::string& Data() const { return _data; }

private:
    std::size_t _max;
    std::string _data;
};

// Writes a successful (2xx) body to a file, creating its folder; other bodies are not
// written, so an error page never replaces a good file. With `append`, a partial reply (206)
// is added to the file's end, while a full reply (200) rewrites it from the start.
class DownloadHandlerFile final : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::string path, bool append = false);
    ~DownloadHandlerFile() override;
    bool Begin(long status) override;
    bool Receive(std::string_view piece) override;
    void End(bool complete) override;
    std::string Failure() const override { return "Cannot write the file " + _path; }
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    bool _append;
    std::FILE* _file = nullptr;
};

// Hands the body over in pieces, on the main thread, in the order they came; `onPiece`
// returning false stops the download.
class DownloadHandlerScript final : public DownloadHandler {
public:
    explicit DownloadHandlerScript(std::function<bool(std::string_view)> onPiece) : _onPiece(std::move(onPiece)) {}
    bool Receive(std::string_view piece) override;
    bool Deliver() override;

private:
    std::function<bool(std::string_view)> _onPiece;
    std::mutex _mutex;
    std::vector<std::string> _pieces;
};

// A multipart form for POST.
class WebForm {
public:
    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string data, std::string fileName = "file.dat",
                       std::string mimeType = "application/octet-stream");

    struct Part {
        std::string name, data, fileName, mimeType;
        bool file = false;
    };
    const std::vector<Part>& Parts() const { return _parts; }

private:
    std::vector<Part> _parts;
};

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // GET, HEAD and PUT default to a buffer handler, POST too.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // The "file://" address of a local path, every byte outside the unreserved set and "/"
    // percent-escaped, so a space, "%" or "#" in a folder name reads the file it names.
    static std::string FileUrl(const std::string& path);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
    static std::shared_ptr<WebRequest> Post(std::string url, WebForm form);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body,
                                           std::string contentType = "application/octet-stream");
    // A GET that continues the download in `path`: asks for the bytes after those the file
    // holds and appends them (or rewrites the file when the server sends it whole).
    static std::shared_ptr<WebRequest> Resume(std::string url, std::string path);

    // Settings; after Send they are ignored.
    void SetRequestHeader(std::string name, std::string value);
    // Seconds of real time from Send to completion; 0 waits for ever.
    void SetTimeout(double seconds) { if (!_sent) _timeout = seconds; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) { if (!_sent) _handler = std::move(handler); }
    // Asks for bytes from `from` to `to` (inclusive; -1: to the end).
    void SetRange(std::int64_t from, std::int64_t to = -1);
    // Off: no "Expect: 100-continue" round trip before a body.
    void SetUseHttpContinue(bool use) { if (!_sent) _useContinue = use; }

    // Starts the request (once); `onCompleted` runs on the main thread when it is done.
    void Send(std::function<void(WebRequest&)> onCompleted = {});
    // Stops the request; it completes with "Request aborted" in a later frame.
    void Abort();

    bool IsDone() const { return _done; }
    WebRequestResult Result() const { return _result; }
    bool Succeeded() const { return _result == WebRequestResult::Success; }
    // The HTTP status of the last response, 0 when none came.
    long ResponseCode() const { return _code; }
    // Empty on success; else what went wrong ("Cannot connect to destination host",
    // "Request timeout", "HTTP/1.1 500 Internal Server Error", ...).
    const std::string& Error() const { return _error; }
    // A header of the last response, by case-blind name; empty when absent.
    std::string ResponseHeader(std::string_view name) const;
    std::int64_t DownloadedBytes() const { return _downloaded.load(); }
    // The share of the body received (0 to 1): 0 while its length is not known, 1 once done.
    float DownloadProgress() const;
    const std::string& Url() const { return _url; }
    const std::string& Method() const { return _method; }
    DownloadHandler* Handler() const { return _handler.get(); }
    // The body of a buffer handler; empty for other handlers.
    std::string Text() const;

    // The file of certificate authorities every request trusts instead of the system's: the
    // setting TILEGAME_CA_FILE (a PEM file), else none. Certificate checks stay on either way.
    static std::string CaFile();
    // Host and tests; empty puts back the setting's value. Requests made later use it.
    static void SetCaFile(std::string path);

    // Requests sent and not yet completed.
    static std::size_t InFlight();
    // Blocks until a completion waits for the main thread or `seconds` of wall time passed;
    // for hosts (and tests) that have nothing else to do between frames.
    static bool WaitForCompletions(double seconds);
    // Stops every request and the worker thread; requests in flight end as aborted without
    // their callbacks, and the reply cap and the CA file go back to their settings. Run before the world is
    // reset; the process exit runs it too.
    static void ShutdownAll();

    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class WebService;
    enum class Stop { None, Aborted, TimedOut, Handler };

    std::string _url, _method;
    std::vector<std::pair<std::string, std::string>> _headers;
    std::string _body;
    bool _hasBody = false;
    std::unique_ptr<WebForm> _form;
    std::shared_ptr<DownloadHandler> _handler;
    std::string _range;
    std::string _caFile;
    double _timeout = 0;
    bool _useContinue = true;
    std::function<void(WebRequest&)> _onCompleted;

    // Main thread.
    bool _sent = false;
    bool _done = false;
    bool _refused = false;  // the handler turned pieces down
    double _sentAt = 0;
    WebRequestResult _result = WebRequestResult::InProgress;
    long _code = 0;
    std::string _error;

    // Worker thread until completion is handed over.
    struct Outcome {
        WebRequestResult result = WebRequestResult::InProgress;
        long code = 0;
        std::string error;
    } _outcome;
    std::atomic<int> _stop{0};
    std::atomic<std::int64_t> _downloaded{0};
    std::atomic<std::int64_t> _expected{0};
    void* _easy = nullptr;
    void* _headerList = nullptr;
    void* _mime = nullptr;
    bool _begun = false;
    bool _handlerFailed = false;
    std::string _statusLine;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
    char _curlError[256] = {};
};

}  // namespace engine
