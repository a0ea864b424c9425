/*
 * Moves configuration values through three sets, defaults, fetched and active, all held in one
 * g_state under g_mutex. The asynchronous calls post tasks to one worker, and those tasks change
 * the sets and queue their completions. Deliver, hooked into the input phase, then runs the
 * completions on the main thread. Since fetches and activations share the worker's queue, an
 * activation requested after a delayed fetch sees its result. An HTTP fetch joins that queue only
 * once its reply has arrived. Tasks take g_mutex themselves and do their slow work before locking
 * it.
 */
#include "platform/sdk/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;
// Wraps the address so that the variant can tell it from a file path, which is a plain string too.
struct HttpSource {
    std::string url;
};
// Nothing, values, a JSON file, an address.
using Source = std::variant<std::monostate, Values, std::string, HttpSource>;

// Everything the client and the simulated service remember; read and written under g_mutex.
struct State {
    StandInMode mode = StandInMode::Answer;
    std::chrono::milliseconds delay{150};
    Source source;

    Values defaults;
    Values active;
    // No value means there is nothing to activate. An empty map is different: a fetch that brought
    // no values, whose activation clears the active set.
    std::optional<Values> fetched;  // the last successful fetch not yet activated
    // Start-up time in seconds at which that fetch was requested, not answered. Answers from the
    // cache leave it alone, so they do not extend the cache's life.
    std::optional<double> lastFetchTime;
    Values lastFetch;  // what that fetch brought, for answers from the cache

    int fetches = 0;
    std::vector<RemoteConfigCompletion> unanswered;
    std::deque<std::pair<RemoteConfigCompletion, RemoteConfigResult>> ready;
    // 0 until Prepare has registered the frame hook.
    int hook = 0;
    std::string journalPath;
    std::unique_ptr<StandInWorker> worker;
};

std::mutex g_mutex;
State g_state;

// Blank text gives the empty string. For "  a b\n" the first kept index is 2 and the last is 4, so
// 4 - 2 + 1 = 3 characters remain: "a b".
std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Accepts the text only if all of it is a number: "1.5x" gives nothing, and so does a number
// outside double's range. The plus sign is removed first because from_chars does not take one.
// "nan" and "inf" do parse, so callers must expect them.
std::optional<double> ParseDouble(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// A string is taken without its quotes; any other kind keeps its JSON spelling, so true becomes
// "true" and a nested object its JSON text.
std::string ToText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::string ToJson(const Values& values) { return nlohmann::json(values).dump(); }

// Appends one line to the journal; the caller holds g_mutex.
void Journal(const std::string& line) {
    // The path is empty before the first Prepare or without a persistent data folder; journaling
    // is then off.
    if (g_state.journalPath.empty()) return;
    // The error code keeps a failed folder creation from throwing. The open below then fails and
    // the line is dropped, so journaling problems do not fail a request.
    std::error_code ec;
    fs::create_directories(fs::path(g_state.journalPath).parent_path(), ec);
    std::ofstream out(g_state.journalPath, std::ios::app);
    if (!out) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out << stamp << ' ' << line << '\n';
}

// The values of a JSON object of key to value; `origin` names the text in the error.
bool ParseValues(const std::string& text, const std::string& origin, Values& values, std::string& error) {
    values.clear();
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = origin + " is not a JSON object";
        return false;
    }
    // A null counts as absent, so after activation the key reads its default. {"a":1,"b":null}
    // gives only a = "1".
    for (const auto& [key, value] : json.items())
        if (!value.is_null()) values[key] = ToText(value);
    return true;
}

// What a successful fetch brings: the in-memory values or the file read now.
bool ReadSource(const Source& source, Values& values, std::string& error) {
    values.clear();
    if (const Values* given = std::get_if<Values>(&source)) {
        values = *given;
        return true;
    }
    const std::string* path = std::get_if<std::string>(&source);
    // No source set is a success with no values. An address does not get here, since FetchAsync
    // sends it out as a GET first.
    if (!path) return true;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        error = "cannot read " + *path;
        return false;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseValues(text, *path, values, error);
}

// Takes the whole queue under the lock and runs it without the lock, so a completion may call
// RemoteConfig again. Whatever gets queued meanwhile waits for the next call of Deliver.
void Deliver() {
    std::deque<std::pair<RemoteConfigCompletion, RemoteConfigResult>> ready;
    {
        std::lock_guard lock(g_mutex);
        ready.swap(g_state.ready);
    }
    for (auto& [done, result] : ready) {
        if (!done) continue;
        // Caught one by one, so that a throwing completion does not cost the ones behind it their
        // turn.
        try {
            done(result);
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("RemoteConfig completion: ") + e.what());
        } catch (...) {
            engine::Log::Exception("RemoteConfig completion: unknown exception");
        }
    }
}

// Every call starts here, on the main thread: the frame hook that hands completions over,
// the journal's place and the client's thread.
StandInWorker& Prepare() {
    // Registered once, guarded by the id. The caller holds g_mutex, which protects this test as
    // well as the worker's creation below.
    if (g_state.hook == 0) g_state.hook = engine::Runtime::Get().AddHook(engine::FramePhase::Input, Deliver);
    const std::string& folder = engine::Application::PersistentDataPath();
    g_state.journalPath = folder.empty() ? std::string() : (fs::path(folder) / "sdk" / "remote-config.log").string();
    if (!g_state.worker) g_state.worker = std::make_unique<StandInWorker>();
    return *g_state.worker;
}

// Queues a completion for the main thread; the caller holds g_mutex.
void Ready(RemoteConfigCompletion done, RemoteConfigResult result) {
    g_state.ready.emplace_back(std::move(done), std::move(result));
}

// Files a fetch's answer; the caller holds g_mutex.
void Answered(bool ok, Values values, const std::string& error, double now, RemoteConfigCompletion done) {
    // A failure leaves the fetched set, the cache and its time as they were, so an earlier success
    // can still be activated or answer from the cache.
    if (!ok) {
        Journal("fetch failed: " + error);
        Ready(std::move(done), {false, false, error});
        return;
    }
    Journal("fetch answer " + ToJson(values));
    // Stored twice because activation empties `fetched`, while `lastFetch` must survive to answer
    // from the cache. The copy has to come before the move.
    g_state.fetched = values;
    g_state.lastFetch = std::move(values);
    g_state.lastFetchTime = now;
    Ready(std::move(done), {true, false, {}});
}

// A GET to the address; its answer goes through the client's thread like every other, so
// that it lands after what was posted before it.
void FetchOverHttp(const std::string& url, double now, RemoteConfigCompletion done) {
    auto request = engine::WebRequest::Get(url);
    request->SetTimeout(RemoteConfig::HttpTimeoutSeconds);
    // FetchAsync holds g_mutex while it calls Send, and this callback locks the same mutex, so it
    // must not run inside Send on the calling thread.
    request->Send([url, now, done = std::move(done)](engine::WebRequest& reply) mutable {
        Values values;
        std::string error;
        bool ok = false;
        if (!reply.Succeeded()) error = url + ": " + reply.Error();
        else ok = ParseValues(reply.Text(), url, values, error);
        // Locked only now, so parsing a large reply does not hold up GetValue on the main thread.
        std::lock_guard lock(g_mutex);
        if (!g_state.worker) return;  // reset meanwhile
        g_state.worker->Post([ok, values = std::move(values), error, now, done = std::move(done)]() mutable {
            std::lock_guard inner(g_mutex);
            Answered(ok, std::move(values), error, now, std::move(done));
        });
    });
}

}  // namespace

// Tries an exact integer first, so that 9007199254740993, which a double cannot hold, is not
// rounded. Other numbers go through double and lose their fraction: "3.9" gives 3, "-3.9" gives
// -3, "1e3" gives 1000.
std::int64_t RemoteConfigValue::LongValue() const {
    std::string t = Trim(_text);
    std::int64_t v = 0;
    const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) return v;
    auto d = ParseDouble(_text);
    // "nan" parses as a number but has no integer value, and casting it would be undefined.
    if (!d || std::isnan(*d)) return 0;
    // As a double this literal rounds up to 2^63, one above the largest int64. Values at or beyond
    // the limits are clamped, since casting them would be undefined: "9223372036854775808" fails
    // as an integer and ends up as the maximum.
    const double limit = 9223372036854775807.0;
    if (*d >= limit) return std::numeric_limits<std::int64_t>::max();
    if (*d <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*d);
}

double RemoteConfigValue::DoubleValue() const { return ParseDouble(_text).value_or(0.0); }

bool RemoteConfigValue::BooleanValue() const {
    std::string t = Trim(_text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 may be as plain char.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

void RemoteConfig::SetDefaultsAsync(const std::map<std::string, RemoteDefault>& defaults, RemoteConfigCompletion done) {
    Values texts;
    // Turns each default into text that the value getters can read back, so defaults and fetched
    // values share one form.
    for (const auto& [key, value] : defaults) {
        if (const auto* i = std::get_if<std::int64_t>(&value)) texts[key] = std::to_string(*i);
        else if (const bool* b = std::get_if<bool>(&value)) texts[key] = *b ? "true" : "false";
        else texts[key] = std::get<std::string>(value);
    }
    std::lock_guard lock(g_mutex);
    Prepare().Post([texts = std::move(texts), done = std::move(done)]() mutable {
        std::lock_guard inner(g_mutex);
        // Replaces the whole set; defaults from an earlier call are not merged in. Until this task
        // runs, GetValue still reads the old ones.
        g_state.defaults = texts;
        Journal("defaults " + ToJson(texts));
        Ready(std::move(done), {true, false, {}});
    });
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, RemoteConfigCompletion done) {
    const double now = engine::Time::RealtimeSinceStartupAsDouble();
    std::lock_guard lock(g_mutex);
    StandInWorker& worker = Prepare();
    Journal("fetch request, cache expiry " + std::to_string(cacheExpiration.count()) + " s");
    // With an expiry of 3600 s and a last fetch requested at 100 s, a call at 3000 s uses the
    // cache (2900 < 3600), while one at 3700 s asks the service (3600 is not below 3600).
    if (cacheExpiration.count() > 0 && g_state.lastFetchTime &&
        now - *g_state.lastFetchTime < static_cast<double>(cacheExpiration.count())) {
        worker.Post([done = std::move(done)]() mutable {
            std::lock_guard inner(g_mutex);
            // Puts the cached set back as fetched, so the next activation reports `activated` even
            // if its values equal the active ones. This path skips the answer delay and the mode,
            // and is not counted as a fetch.
            g_state.fetched = g_state.lastFetch;
            Journal("fetch answered from the cache");
            Ready(std::move(done), {true, false, {}});
        });
        return;
    }
    ++g_state.fetches;
    if (g_state.mode == StandInMode::NeverAnswer) {
        g_state.unanswered.push_back(std::move(done));
        Journal("fetch kept without an answer");
        return;
    }
    // Only Answer mode goes to the network. With an address set and Fail mode, the task below
    // reports the failure without sending a request.
    if (const auto* http = std::get_if<HttpSource>(&g_state.source); http && g_state.mode == StandInMode::Answer) {
        Journal("fetch GET " + http->url);
        FetchOverHttp(http->url, now, std::move(done));
        return;
    }
    // Mode, delay and source are copied at the request, so changing a knob later affects only
    // later fetches.
    worker.Post([mode = g_state.mode, delay = g_state.delay, source = g_state.source, now,
                 done = std::move(done)]() mutable {
        // The wait and the file read happen before g_mutex is taken, so the main thread can keep
        // reading values meanwhile.
        std::this_thread::sleep_for(delay);
        Values values;
        // The text for Fail mode; ReadSource overwrites it when the file is the reason, and a
        // success ignores it.
        std::string error = "the service is unavailable";
        bool ok = mode == StandInMode::Answer && ReadSource(source, values, error);
        std::lock_guard inner(g_mutex);
        Answered(ok, std::move(values), error, now, std::move(done));
    });
}

void RemoteConfig::ActivateAsync(RemoteConfigCompletion done) {
    std::lock_guard lock(g_mutex);
    // On the client's thread, so that it follows a fetch still on its way.
    Prepare().Post([done = std::move(done)]() mutable {
        std::lock_guard inner(g_mutex);
        bool activated = g_state.fetched.has_value();
        if (activated) {
            g_state.active = std::move(*g_state.fetched);
            // Moving the map out leaves the optional engaged. Without the reset, the next
            // activation would install the moved-from map over the active set.
            g_state.fetched.reset();
        }
        Journal(activated ? "activate: " + std::to_string(g_state.active.size()) + " values" : "activate: nothing new");
        // Having nothing new to activate still succeeds; only `activated` tells the two cases
        // apart.
        Ready(std::move(done), {true, activated, {}});
    });
}

// Does not wait for the worker, so a fetched set stays invisible until its activation has run. An
// active value that is the empty text still wins over the default.
RemoteConfigValue RemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(g_mutex);
    if (auto it = g_state.active.find(key); it != g_state.active.end()) return {it->second, RemoteValueSource::Remote};
    if (auto it = g_state.defaults.find(key); it != g_state.defaults.end())
        return {it->second, RemoteValueSource::Default};
    return {};
}

void RemoteConfig::SetMode(StandInMode mode) {
    std::lock_guard lock(g_mutex);
    g_state.mode = mode;
}

void RemoteConfig::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(g_mutex);
    g_state.delay = delay;
}

// The last source given wins: this replaces a file or an address set earlier, and those setters
// replace these values.
void RemoteConfig::AnswerWith(std::map<std::string, std::string> values) {
    std::lock_guard lock(g_mutex);
    g_state.source = std::move(values);
}

// Only stores the path. The file is opened at each fetch, so a missing one shows up as a failed
// fetch, not here.
void RemoteConfig::AnswerFromJsonFile(std::string path) {
    std::lock_guard lock(g_mutex);
    g_state.source = std::move(path);
}

void RemoteConfig::AnswerFromUrl(std::string url) {
    std::lock_guard lock(g_mutex);
    g_state.source = HttpSource{std::move(url)};
}

void RemoteConfig::Drain() { DrainStandIn(g_mutex, g_state); }

// Includes failed and unanswered fetches, but not those answered from the cache.
int RemoteConfig::Fetches() {
    std::lock_guard lock(g_mutex);
    return g_state.fetches;
}

int RemoteConfig::Unanswered() {
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_state.unanswered.size());
}

void RemoteConfig::ResetForTests() { ResetStandIn(g_mutex, g_state); }

}  // namespace sdk
