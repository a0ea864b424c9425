/*
 * Keeps analytics state in one process-wide record guarded by one mutex, and turns tracked events
 * into in-memory entries and journal lines. Track and TrackFirst drop events until Start has run,
 * while the identity and property setters work before it. An accepted event goes through Record,
 * which completes it from the shared properties, and then Journal, which appends it to disk. Both
 * helpers rely on the caller holding the mutex.
 */
#include "platform/sdk/Analytics.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/Application.h"
#include "engine/Log.h"

namespace sdk {

namespace {

struct State {
    bool started = false;
    std::string appId, serverUrl, distinctId, accountId;
    AnalyticsTable superProperties = AnalyticsTable::object();
    AnalyticsTable userProperties = AnalyticsTable::object();
    std::set<std::string> firstChecks;
    // Only the latest are kept: a long run must not hold every event it ever sent.
    std::deque<AnalyticsEvent> sent;
    std::deque<std::string> debugLines;
    bool journalFailing = false;
};

// Not recursive: code that runs under it, Record and Journal included, must not call an Analytics
// method that locks it again.
std::mutex g_mutex;
State g_state;

// Wall-clock time can step back when the system clock is set, so journal order is the safer guide
// to sequence.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Journal(const AnalyticsEvent& event) {
    const std::string& folder = engine::Application::PersistentDataPath();
    if (folder.empty()) return;
    std::filesystem::path path = std::filesystem::path(folder) / "sdk" / "analytics.jsonl";
    std::error_code ec;
    // The error code keeps a failure from throwing; a folder that could not be made shows up as a
    // failed open below.
    std::filesystem::create_directories(path.parent_path(), ec);
    AnalyticsTable line = AnalyticsTable::object();
    line["event"] = event.name;
    line["properties"] = event.properties;
    line["user_properties"] = event.user_properties;
    line["time"] = event.time;
    std::ofstream out(path, std::ios::app);
    if (out) {
        out << line.dump() << '\n';
        out.flush();
    }
    // Tested again after the flush, because a buffered write may fail only when it reaches the
    // file.
    if (out) {
        g_state.journalFailing = false;
        return;
    }
    if (!g_state.journalFailing)
        engine::Log::Error("analytics journal " + path.string() + " cannot be written; events are kept in memory only");
    g_state.journalFailing = true;
}

void Record(const std::string& name, const AnalyticsTable& properties, const std::string& firstCheckId) {
    AnalyticsEvent event;
    event.name = name;
    if (properties.is_object()) event.properties = properties;
    for (const auto& [key, value] : g_state.superProperties.items())
        if (!event.properties.contains(key)) event.properties[key] = value;
    // A copy, so later profile changes leave events already recorded as they were.
    event.user_properties = g_state.userProperties;
    event.firstCheckId = firstCheckId;
    event.time = NowMs();
    event.thread = std::this_thread::get_id();
    g_state.sent.push_back(event);
    // Trimmed after the push: with a limit of 64, the 65th event pushes out the oldest, and back()
    // is still the new one.
    if (g_state.sent.size() > Analytics::KeptEvents) g_state.sent.pop_front();
    Journal(g_state.sent.back());
}

}  // namespace

void Analytics::Start(const std::string& appId, const std::string& serverUrl) {
    std::lock_guard lock(g_mutex);
    g_state.appId = appId;
    g_state.serverUrl = serverUrl;
    g_state.started = true;
}

bool Analytics::Started() {
    std::lock_guard lock(g_mutex);
    return g_state.started;
}

std::string Analytics::DeviceId() {
    const std::string& folder = engine::Application::PersistentDataPath();
    // The remainder is not zero-padded: a hash of 12300000042 gives "tk-42".
    return "tk-" + std::to_string(std::hash<std::string>{}(folder) % 100000000);
}

void Analytics::Identify(const std::string& distinctId) {
    std::lock_guard lock(g_mutex);
    g_state.distinctId = distinctId;
}

void Analytics::Login(const std::string& accountId) {
    std::lock_guard lock(g_mutex);
    g_state.accountId = accountId;
}

void Analytics::SetSuperProperties(const AnalyticsTable& properties) {
    std::lock_guard lock(g_mutex);
    // Replaces the whole table, unlike the user properties, which are merged key by key; a
    // non-object leaves the old table in place.
    if (properties.is_object()) g_state.superProperties = properties;
}

void Analytics::SetUserProperties(const AnalyticsTable& properties) {
    std::lock_guard lock(g_mutex);
    for (const auto& [key, value] : properties.items()) g_state.userProperties[key] = value;
}

void Analytics::SetUserPropertiesOnce(const AnalyticsTable& properties) {
    std::lock_guard lock(g_mutex);
    for (const auto& [key, value] : properties.items())
        if (!g_state.userProperties.contains(key)) g_state.userProperties[key] = value;
}

void Analytics::EnableAutoTrack(int /*flags*/) {}

void Analytics::Track(const std::string& name, const AnalyticsTable& properties) {
    std::lock_guard lock(g_mutex);
    if (!g_state.started) return;
    Record(name, properties, {});
}

void Analytics::TrackFirst(const std::string& name, const AnalyticsTable& properties, const std::string& firstCheckId) {
    std::lock_guard lock(g_mutex);
    if (!g_state.started) return;
    // Ids are shared by all event names, so a second event with a known id is dropped even under
    // another name. The started check comes first so that a call before Start does not use up its
    // id.
    if (!g_state.firstChecks.insert(firstCheckId).second) return;
    Record(name, properties, firstCheckId);
}

void Analytics::DebugLog(const std::string& line) {
    std::lock_guard lock(g_mutex);
    g_state.debugLines.push_back(line);
    if (g_state.debugLines.size() > Analytics::KeptEvents) g_state.debugLines.pop_front();
}

std::vector<AnalyticsEvent> Analytics::Sent() {
    std::lock_guard lock(g_mutex);
    return {g_state.sent.begin(), g_state.sent.end()};
}

AnalyticsTable Analytics::UserProperties() {
    std::lock_guard lock(g_mutex);
    return g_state.userProperties;
}

std::vector<std::string> Analytics::DebugLines() {
    std::lock_guard lock(g_mutex);
    return {g_state.debugLines.begin(), g_state.debugLines.end()};
}

void Analytics::ResetForTests() {
    std::lock_guard lock(g_mutex);
    // Also clears the started flag and the known first-check ids, so Start must run again before
    // events count; the journal on disk stays.
    g_state = State{};
}

}  // namespace sdk
