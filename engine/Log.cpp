/*
 * Sends each log entry to standard error and then, under one lock, to every registered sink.
 * LogCapture is such a sink: it registers itself on construction, stores entries under its own
 * mutex and unregisters on destruction. Locks are taken in the order sink list, then capture.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

std::atomic<bool> g_echo{true};

// Ids count up from 1 and are not reused, and the ordered map calls sinks in the order they were
// added.
struct Sinks {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
};

// Built on first use, so code that logs during static initialisation finds it ready.
Sinks& GetSinks() {
    static Sinks sinks;
    return sinks;
}

}  // namespace

void Log::Write(LogType type, std::string_view message) {
    LogEntry entry{type, std::string(message)};
    if (g_echo.load(std::memory_order_relaxed)) {
        std::string line = entry.message;
        // The newline joins the text first, so the entry goes out in a single write.
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    Sinks& s = GetSinks();
    // Held while the sinks run, so a sink must not log or add or remove sinks: the mutex is not
    // recursive.
    std::lock_guard lock(s.mutex);
    for (auto& [id, sink] : s.sinks) sink(entry);
}

// Rethrowing is the way to reach the exception's type; the pointer must not be null.
std::string DescribeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Log::SetEcho(bool on) { g_echo.store(on); }
bool Log::Echo() { return g_echo.load(); }

int Log::AddSink(Sink sink) {
    Sinks& s = GetSinks();
    std::lock_guard lock(s.mutex);
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Sinks& s = GetSinks();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    _id = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(_mutex);
        _entries.push_back(e);
    });
}

// Waits for the sink lock, so no other thread is still inside the callback when the members are
// destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(_id); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> LogCapture::Messages() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.message);
    return out;
}

// The default empty fragment is found in every message, so it counts all entries of the type.
int LogCapture::Count(LogType type, std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const auto& e : _entries)
        if (e.type == type && e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace engine
