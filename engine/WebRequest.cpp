/*
 * Runs HTTP and file transfers on one background thread and hands the results to the main thread.
 * Send puts a request in the worker's queue; Run configures a curl handle for it, feeds body
 * pieces to its download handler and queues the outcome, and Pump publishes result, code and error
 * in the input phase, then calls the callback. Until _done is set the worker may be writing the
 * response, so accessors such as ResponseHeader and Text return empty before that. Abort, timeouts
 * and refusing handlers only set an atomic stop reason, which the worker acts on.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {

bool IsSuccessStatus(long status) { return status == 0 || (status >= 200 && status < 300); }

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string ConnectionErrorText(CURLcode code, const char* detail) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve destination host";
        case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return "Unable to complete SSL connection";
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported protocol";
        case CURLE_FILE_COULDNT_READ_FILE: return "Cannot read the file";
        default: return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The worker: one thread drives every transfer through a curl multi handle. The main thread
// queues requests in, the worker queues them out; the input hook of each frame hands the
// finished ones over.

class WebService {
public:
    static WebService& Get() {
        static WebService service;
        return service;
    }

    void Submit(std::shared_ptr<WebRequest> request) {
        EnsureStarted();
        _active.push_back(request);
        {
            std::lock_guard lock(_mutex);
            _incoming.push_back(std::move(request));
        }
        // Ends the worker's poll at once; otherwise the request could wait up to a second.
        curl_multi_wakeup(_multi);
    }

    void Abort(WebRequest& request) { Stop(request, WebRequest::Stop::Aborted); }

    void Wake() {
        std::lock_guard lock(_mutex);
        if (_multi) curl_multi_wakeup(_multi);
    }

    std::size_t InFlight() const { return _active.size(); }

    // Blocks until the worker has queued an outcome or the time is up. It takes nothing from the
    // queue: the callbacks still wait for the next Pump.
    bool WaitForCompletions(double seconds) {
        std::unique_lock lock(_mutex);
        return _finishedSignal.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !_finished.empty(); });
    }

    // Stops the worker, then frees what it used, in that order: the multi handle may go only after
    // the join. Requests still active are marked done as aborted without their callbacks running.
    // The state ends as it was before the first Submit, so a later one starts a new worker.
    void Shutdown() {
        if (_thread.joinable()) {
            {
                std::lock_guard lock(_mutex);
                _stopping = true;
                curl_multi_wakeup(_multi);
            }
            _thread.join();
        }
        if (_multi) {
            curl_multi_cleanup(_multi);
            _multi = nullptr;
        }
        if (_hook) {
            Runtime::Get().RemoveHook(_hook);
            _hook = 0;
        }
        for (auto& r : _active) {
            r->_done = true;
            r->_result = WebRequestResult::ConnectionError;
            r->_error = "Request aborted";
        }
        _active.clear();
        _incoming.clear();
        _finished.clear();
        _stopping = false;
    }

    ~WebService() {
        // The world may be gone at process exit; only the thread and curl are ours to end.
        _hook = 0;
        Shutdown();
        curl_global_cleanup();
    }

private:
    WebService() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    // Adds the frame hook and starts the worker on first use, and again after Shutdown has cleared
    // both.
    void EnsureStarted() {
        if (!_hook) _hook = Runtime::Get().AddHook(FramePhase::Input, [this] { Pump(); });
        if (_thread.joinable()) return;
        _multi = curl_multi_init();
        _thread = std::thread([this] { Run(); });
    }

    // Main thread, input phase of every frame.
    void Pump() {
        double now = Time::RealtimeSinceStartupAsDouble();
        // By index and with a copied pointer, because Deliver runs handler code that may send
        // another request and so grow _active.
        for (std::size_t i = 0; i < _active.size(); ++i) {
            auto request = _active[i];
            // Time in the queue counts too. With a timeout of 10 and _sentAt 3.5, the first frame
            // at or after 13.5 asks the worker to stop; the result still comes through _finished.
            if (request->_timeout > 0 && now - request->_sentAt >= request->_timeout) Stop(*request, WebRequest::Stop::TimedOut);
            if (request->_handler && !request->_refused && !Deliver(*request)) {
                request->_refused = true;
                Stop(*request, WebRequest::Stop::Handler);
            }
        }
        std::vector<std::shared_ptr<WebRequest>> finished;
        {
            std::lock_guard lock(_mutex);
            // Taken out under the lock and handled outside it, so the worker can go on queueing
            // and a callback may submit new requests.
            finished.swap(_finished);
        }
        for (auto& request : finished) {
            request->_result = request->_outcome.result;
            request->_code = request->_outcome.code;
            request->_error = request->_outcome.error;
            // The last pieces; a handler that refuses them fails a transfer that got through.
            if (request->_handler && !request->_refused && !Deliver(*request)) request->_refused = true;
            if (request->_refused && request->_result == WebRequestResult::Success) {
                request->_result = WebRequestResult::DataProcessingError;
                request->_error = request->_handler->Failure();
            }
            std::erase(_active, request);
            request->_done = true;
            if (!request->_onCompleted) continue;
            // Moved out so that the function and what it captured are released after the call,
            // even when it captured the request itself.
            auto callback = std::move(request->_onCompleted);
            try {
                callback(*request);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Web request callback failed: ") + e.what());
            } catch (...) {
                Log::Exception("Web request callback failed");
            }
        }
    }

    static bool Deliver(WebRequest& request) {
        try {
            return request._handler->Deliver();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Download handler failed: ") + e.what());
        } catch (...) {
            Log::Exception("Download handler failed");
        }
        return false;
    }

    // The first reason stays: an abort after a timeout changes nothing and does not wake the
    // worker again.
    void Stop(WebRequest& request, WebRequest::Stop why) {
        int none = static_cast<int>(WebRequest::Stop::None);
        if (request._stop.compare_exchange_strong(none, static_cast<int>(why))) Wake();
    }

    // Worker thread.
    void Run() {
        std::vector<std::shared_ptr<WebRequest>> running;
        for (;;) {
            std::vector<std::shared_ptr<WebRequest>> incoming;
            {
                std::lock_guard lock(_mutex);
                // Requests still in _incoming are left for Shutdown to clear.
                if (_stopping) break;
                incoming.swap(_incoming);
            }
            for (auto& request : incoming) {
                if (!Configure(*request)) {
                    Finish(request, CURLE_FAILED_INIT);
                    continue;
                }
                curl_multi_add_handle(_multi, request->_easy);
                running.push_back(std::move(request));
            }
            for (std::size_t i = 0; i < running.size();) {
                // Catches a stop set before the transfer began or while it was idle; OnProgress
                // covers one set during curl's work.
                if (running[i]->_stop.load() != 0) {
                    curl_multi_remove_handle(_multi, running[i]->_easy);
                    Finish(running[i], CURLE_ABORTED_BY_CALLBACK);
                    running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            int still = 0;
            curl_multi_perform(_multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(running.begin(), running.end(), [&](auto& r) { return r->_easy == msg->easy_handle; });
                if (it == running.end()) continue;
                // Copied first, because removing the handle from the multi invalidates msg.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(_multi, (*it)->_easy);
                Finish(*it, code);
                running.erase(it);
            }
            // Sleeps for up to a second, less when a socket is ready or curl_multi_wakeup is
            // called. A wakeup sent before the poll is remembered and ends it at once.
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& request : running) {
            curl_multi_remove_handle(_multi, request->_easy);
            Release(*request);
        }
    }

    // Returning anything but n makes curl end the transfer with a write error; Finish then reports
    // the handler's failure through _handlerFailed.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto& request = *static_cast<WebRequest*>(user);
        std::size_t n = size * count;
        if (!Begin(request)) return 0;
        if (request._handler && !request._handler->Receive(std::string_view(data, n))) {
            request._handlerFailed = true;
            return 0;
        }
        request._downloaded += static_cast<std::int64_t>(n);
        return n;
    }

    // Called by curl with one header line at a time. Only the first colon splits, so "X-Time:
    // 10:30" gives "X-Time" and "10:30"; the blank line that ends the headers has no colon and is
    // dropped.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto& request = *static_cast<WebRequest*>(user);
        std::size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or a 100 Continue) replaces the last one.
            request._statusLine = Trim(line);
            request._responseHeaders.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            request._responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    // curl passes a total of 0 while the size is unknown. A nonzero return ends the transfer with
    // CURLE_ABORTED_BY_CALLBACK.
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
        auto& request = *static_cast<WebRequest*>(user);
        request._expected.store(static_cast<std::int64_t>(downloadTotal));
        return request._stop.load() != 0 ? 1 : 0;
    }

    // Calls the handler's Begin once, with the status of the response the body belongs to.
    static bool Begin(WebRequest& request) {
        // Asked for each body piece, and once more by Finish for a reply without a body; after the
        // first time it only repeats whether the handler is still willing.
        if (request._begun) return !request._handlerFailed;
        request._begun = true;
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(request._easy), CURLINFO_RESPONSE_CODE, &status);
        if (request._handler && !request._handler->Begin(status)) request._handlerFailed = true;
        return !request._handlerFailed;
    }

    // Returns false only when no easy handle could be made. The curl objects made here are stored
    // in the request so that Release can free them, and the request must outlive the handle: curl
    // keeps pointers to it, its error buffer and its body.
    static bool Configure(WebRequest& r) {
        CURL* easy = curl_easy_init();
        if (!easy) return false;
        r._easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, r._url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the list for the first address: a server cannot redirect a request to a
        // local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r._caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, r._caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r._curlError);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebService::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebService::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebService::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
        if (!r._range.empty()) curl_easy_setopt(easy, CURLOPT_RANGE, r._range.c_str());

        if (r._method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (r._form) {
            curl_mime* mime = curl_mime_init(easy);
            r._mime = mime;
            for (const WebForm::Part& part : r._form->Parts()) {
                curl_mimepart* p = curl_mime_addpart(mime);
                curl_mime_name(p, part.name.c_str());
                curl_mime_data(p, part.data.data(), part.data.size());
                if (part.file) {
                    curl_mime_filename(p, part.fileName.c_str());
                    curl_mime_type(p, part.mimeType.c_str());
                }
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        } else if (r._hasBody) {
            // The size is given because curl would otherwise stop at the first zero byte.
            // POSTFIELDS does not copy the data, so _body must not change until the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r._body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r._body.data());
            // POSTFIELDS makes the request a POST; this changes only the method word sent, for
            // example to PUT.
            if (r._method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r._method.c_str());
        }

        curl_slist* headers = nullptr;
        for (auto& [name, value] : r._headers) {
            // "Name;" sends a header with an empty value; "Name:" would remove it.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headers = curl_slist_append(headers, line.c_str());
        }
        // A name with nothing after the colon removes curl's own Expect header, so a large body is
        // sent without waiting for a 100 Continue.
        if (!r._useContinue) headers = curl_slist_append(headers, "Expect:");
        r._headerList = headers;
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }

    // Ends one transfer on the worker: lets the handler close, settles the outcome, frees the curl
    // objects and queues the request for Pump. The outcome goes to _outcome rather than _result,
    // which belongs to the main thread.
    void Finish(const std::shared_ptr<WebRequest>& request, CURLcode code) {
        WebRequest& r = *request;
        if (r._easy) curl_easy_getinfo(static_cast<CURL*>(r._easy), CURLINFO_RESPONSE_CODE, &r._outcome.code);
        auto stop = static_cast<WebRequest::Stop>(r._stop.load());
        // A reply without a body never reached OnBody, so the handler gets its Begin here; an
        // empty download still creates its file this way.
        if (code == CURLE_OK) Begin(r);
        bool complete = code == CURLE_OK && !r._handlerFailed;
        if (r._handler && r._begun) {
            try {
                r._handler->End(complete);
            } catch (...) {
                r._handlerFailed = true;
            }
        }
        // The order ranks the causes. A timeout or abort wins even over a finished transfer, and a
        // handler's refusal comes before the curl code, which would then be only a write or
        // callback error.
        if (stop == WebRequest::Stop::TimedOut) {
            r._outcome.result = WebRequestResult::ConnectionError;
            r._outcome.error = "Request timeout";
        } else if (stop == WebRequest::Stop::Aborted) {
            r._outcome.result = WebRequestResult::ConnectionError;
            r._outcome.error = "Request aborted";
        } else if (r._handlerFailed || stop == WebRequest::Stop::Handler) {
            r._outcome.result = WebRequestResult::DataProcessingError;
            r._outcome.error = r._handler ? r._handler->Failure() : "Download handler failed";
        } else if (code == CURLE_FAILED_INIT && !r._easy) {
            r._outcome.result = WebRequestResult::ConnectionError;
            r._outcome.error = "Cannot start the request";
        } else if (code != CURLE_OK) {
            r._outcome.result = WebRequestResult::ConnectionError;
            r._outcome.error = ConnectionErrorText(code, r._curlError);
        } else if (r._outcome.code >= 400) {
            r._outcome.result = WebRequestResult::ProtocolError;
            r._outcome.error = r._statusLine.empty() ? "HTTP/1.1 " + std::to_string(r._outcome.code) : r._statusLine;
        } else {
            r._outcome.result = WebRequestResult::Success;
            r._outcome.error.clear();
        }
        // Done before queueing: once the request is in _finished, the main thread may take it and
        // drop it.
        Release(r);
        {
            std::lock_guard lock(_mutex);
            _finished.push_back(request);
        }
        _finishedSignal.notify_all();
    }

    // The easy handle goes first because it still refers to the mime tree and the header list.
    // Nulling the pointers makes a second call do nothing.
    static void Release(WebRequest& r) {
        if (r._easy) curl_easy_cleanup(static_cast<CURL*>(r._easy));
        if (r._mime) curl_mime_free(static_cast<curl_mime*>(r._mime));
        if (r._headerList) curl_slist_free_all(static_cast<curl_slist*>(r._headerList));
        r._easy = r._mime = r._headerList = nullptr;
    }

    // Main thread only.
    std::vector<std::shared_ptr<WebRequest>> _active;
    int _hook = 0;

    // Shared, under _mutex.
    std::mutex _mutex;
    std::condition_variable _finishedSignal;
    std::vector<std::shared_ptr<WebRequest>> _incoming;
    std::vector<std::shared_ptr<WebRequest>> _finished;
    bool _stopping = false;
    CURLM* _multi = nullptr;
    std::thread _thread;
};

// ---------------------------------------------------------------------------------------------
// Download handlers

DownloadHandlerFile::DownloadHandlerFile(std::string path, bool append) : _path(std::move(path)), _append(append) {}

DownloadHandlerFile::~DownloadHandlerFile() {
    if (_file) std::fclose(_file);
}

// An error reply returns true without opening anything: its body is discarded, the existing file
// stays as it was, and the outcome is left to Finish.
bool DownloadHandlerFile::Begin(long status) {
    if (!IsSuccessStatus(status)) return true;
    std::error_code ec;
    std::filesystem::path target(_path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Appending needs a 206. A server that ignores the range answers 200 with the whole file, and
    // adding that to the part on disk would duplicate its start.
    _file = std::fopen(_path.c_str(), _append && status == 206 ? "ab" : "wb");
    return _file != nullptr;
}

bool DownloadHandlerFile::Receive(std::string_view piece) {
    if (!_file) return true;  // a body that is not the file's
    return std::fwrite(piece.data(), 1, piece.size(), _file) == piece.size();
}

void DownloadHandlerFile::End(bool) {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

// Runs on the worker and only stores a copy, since curl's buffer is valid just for the call;
// Deliver passes the pieces on from the main thread.
bool DownloadHandlerScript::Receive(std::string_view piece) {
    std::lock_guard lock(_mutex);
    _pieces.emplace_back(piece);
    return true;
}

// The pieces are swapped out so that _onPiece runs without the lock and the worker is not held up.
// A false answer drops the rest of this batch and makes Pump stop the request.
bool DownloadHandlerScript::Deliver() {
    std::vector<std::string> pieces;
    {
        std::lock_guard lock(_mutex);
        pieces.swap(_pieces);
    }
    for (auto& piece : pieces)
        if (_onPiece && !_onPiece(piece)) return false;
    return true;
}

void WebForm::AddField(std::string name, std::string value) {
    _parts.push_back({std::move(name), std::move(value), {}, {}, false});
}

void WebForm::AddBinaryData(std::string name, std::string data, std::string fileName, std::string mimeType) {
    _parts.push_back({std::move(name), std::move(data), std::move(fileName), std::move(mimeType), true});
}

// ---------------------------------------------------------------------------------------------
// Requests

WebRequest::WebRequest(std::string url, std::string method)
    : _url(std::move(url)), _method(std::move(method)), _caFile(CaFile()) {
    _handler = std::make_shared<DownloadHandlerBuffer>();
}

WebRequest::~WebRequest() = default;

// Percent-encodes each byte other than letters, digits and - . _ ~ /. A space is 0x20, so its
// halves 2 and 0 turn "a b" into "a%20b". The bytes are read as unsigned, which keeps the index
// into kHex in range for non-ASCII names.
std::string WebRequest::FileUrl(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size());
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_shared<WebRequest>(std::move(url), "GET"); }

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) { return std::make_shared<WebRequest>(std::move(url), "HEAD"); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(std::move(url), "POST");
    r->_body = std::move(body);
    r->_hasBody = true;
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
    auto r = std::make_shared<WebRequest>(std::move(url), "POST");
    // No content type is set here: curl writes the multipart one with its boundary.
    r->_form = std::make_unique<WebForm>(std::move(form));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(std::move(url), "PUT");
    r->_body = std::move(body);
    r->_hasBody = true;
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

// Asks for what is missing from the file at path: with 1000 bytes on disk the range is "1000-" and
// the handler may append. A missing or empty file gives a plain GET that writes from the start.
std::shared_ptr<WebRequest> WebRequest::Resume(std::string url, std::string path) {
    auto r = Get(std::move(url));
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0) r->SetRange(static_cast<std::int64_t>(size));
    r->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(std::move(path), !ec && size > 0));
    return r;
}

// A name set twice keeps its first spelling and takes the last value. After Send the call is
// ignored, because the worker may be reading _headers.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (_sent) return;
    for (auto& [n, v] : _headers)
        if (SameName(n, name)) { v = std::move(value); return; }
    _headers.emplace_back(std::move(name), std::move(value));
}

// Both ends are inclusive: 0 and 99 give "0-99", the first 100 bytes. A to below from leaves the
// end open, and a negative from clears the range.
void WebRequest::SetRange(std::int64_t from, std::int64_t to) {
    if (_sent) return;
    if (from < 0) { _range.clear(); return; }
    _range = std::to_string(from) + "-" + (to >= from ? std::to_string(to) : std::string());
}

void WebRequest::Send(std::function<void(WebRequest&)> onCompleted) {
    if (_sent) {
        Log::Warning("Web request to " + _url + " was already sent");
        return;
    }
    _sent = true;
    _onCompleted = std::move(onCompleted);
    _sentAt = Time::RealtimeSinceStartupAsDouble();
    // The worker keeps its own reference, so a request nobody holds still completes.
    auto self = weak_from_this().lock();
    if (!self) {
        Log::Error("Web request to " + _url + " must be made by WebRequest::Get, Post, Head or Put");
        _done = true;
        _result = WebRequestResult::ConnectionError;
        _error = "Cannot start the request";
        return;
    }
    WebService::Get().Submit(std::move(self));
}

// Only asks for the stop; _done and the callback follow from Pump.
void WebRequest::Abort() {
    if (_sent && !_done) WebService::Get().Abort(*this);
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
    if (!_done) return {};
    for (auto& [n, v] : _responseHeaders)
        if (SameName(n, name)) return v;
    return {};
}

// An estimate while running: 512 of 2048 bytes gives 0.25, and an unknown size gives 0. A done
// request gives 1 even after a failure.
float WebRequest::DownloadProgress() const {
    if (_done) return 1.0f;
    std::int64_t expected = _expected.load();
    if (expected <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(_downloaded.load()) / static_cast<float>(expected));
}

std::string WebRequest::Text() const {
    auto* buffer = dynamic_cast<DownloadHandlerBuffer*>(_handler.get());
    return buffer && _done ? buffer->Data() : std::string();
}

std::size_t WebRequest::InFlight() { return WebService::Get().InFlight(); }
bool WebRequest::WaitForCompletions(double seconds) { return WebService::Get().WaitForCompletions(seconds); }
// Also returns the two settings to the environment's values: 0 makes MaxBytes read its variable
// again, and an empty path does the same for CaFile.
void WebRequest::ShutdownAll() {
    WebService::Get().Shutdown();
    DownloadHandlerBuffer::SetMaxBytes(0);
    SetCaFile({});
}

namespace {
std::mutex g_caMutex;
std::string g_caFile;
bool g_caFileSet = false;
}  // namespace

// Each request copies this in its constructor, so a change by SetCaFile reaches only requests made
// later.
std::string WebRequest::CaFile() {
    std::lock_guard lock(g_caMutex);
    if (!g_caFileSet) {
        const char* text = std::getenv("TILEGAME_CA_FILE");
        return text ? std::string(text) : std::string();
    }
    return g_caFile;
}

void WebRequest::SetCaFile(std::string path) {
    std::lock_guard lock(g_caMutex);
    g_caFileSet = !path.empty();
    g_caFile = std::move(path);
}

namespace {
// 0 means not read yet; MaxBytes then fetches the setting and keeps it.
std::atomic<std::size_t> g_maxReplyBytes{0};

std::size_t MaxReplyBytesSetting() {
    const char* text = std::getenv("TILEGAME_MAX_REPLY_BYTES");
    if (!text || !*text) return DownloadHandlerBuffer::DefaultMaxBytes;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(text, &end, 10);
    // strtoull alone would let these through: "12abc" stops with end at the a, a value too large
    // sets ERANGE, and "-5" wraps to a huge number. errno is cleared above because success does
    // not reset it.
    if (*end || errno == ERANGE || n == 0 || text[0] == '-') {
        Log::Error("TILEGAME_MAX_REPLY_BYTES is no positive number of bytes; the default stays");
        return DownloadHandlerBuffer::DefaultMaxBytes;
    }
    return static_cast<std::size_t>(n);
}
}  // namespace

std::size_t DownloadHandlerBuffer::MaxBytes() {
    std::size_t n = g_maxReplyBytes.load();
    if (n == 0) {
        n = MaxReplyBytesSetting();
        g_maxReplyBytes.store(n);
    }
    return n;
}

void DownloadHandlerBuffer::SetMaxBytes(std::size_t bytes) { g_maxReplyBytes.store(bytes); }

}  // namespace engine
