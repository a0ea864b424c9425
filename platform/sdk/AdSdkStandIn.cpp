/*
 * Acts as the ad SDK behind a Java class: calls such as Load and Show change a per-type slot and
 * post tasks, and one worker thread runs those tasks when due and reports to the listener
 * registered for the ad type. The mutex guards the settings, slots, tasks and journal, and it is
 * let go before a listener is called, so a listener may call straight back in. Load has to succeed
 * before Show does, and a show uses up the loaded ad. CallSdkStandIn answers JSON calls at once on
 * the calling thread and records their api names.
 */
#include "platform/sdk/AdSdkStandIn.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/sdk/NativeStandIns.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

std::string JournalPath(const char* file) {
    const std::string& folder = engine::Application::PersistentDataPath();
    return folder.empty() ? std::string() : (fs::path(folder) / "sdk" / file).string();
}

// Journaling is best effort: an empty path, a folder that cannot be made or a file that cannot be
// opened loses the line and disturbs nothing else.
void AppendLine(const std::string& path, const std::string& line) {
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out << stamp << ' ' << line << '\n';
}

// The longest delay a setting may ask for.
constexpr int kMaxDelayMs = 3600000;

// The whole text must be a number: "12ms" stops at the m and is refused, and so is empty text.
// from_chars does accept "inf" and "nan", so Parse checks for finite values as well.
bool ParseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The format name the SDK reports in the ad information.
std::string AdFormatOf(const std::string& adType) {
    if (adType == "MREC_Main" || adType == "MREC_Lang") return "MREC";
    return adType;
}

bool IsFullScreen(const std::string& adType) {
    return adType == "Interstitial" || adType == "Reward" || adType == "AppOpen";
}

}  // namespace

// Reads comma-separated key=value pairs over the defaults. A bad or unknown pair is logged and
// leaves its setting alone, and of a repeated key the last good value counts.
AdSdkSettings AdSdkSettings::Parse(const std::string& text) {
    AdSdkSettings s;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string pair = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last pair, start goes one beyond the end so the loop stops: "fill=0.5,seed=7"
        // is 15 long, and start runs 0, 9, 16. A trailing comma leaves start equal to the size,
        // which yields one empty pair that is skipped.
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        std::string key = pair.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        double n = 0;
        const bool number = ParseNumber(value, n) && std::isfinite(n);
        // Each key takes only the numbers it can mean, anything else is refused, never cast: fill
        // 0..1, the delays whole milliseconds up to an hour, the switches 0 or 1, revenue from 0,
        // the seed a whole number of 32 bits.
        auto whole = [&](double low, double high) { return number && n >= low && n <= high && n == std::floor(n); };
        auto flag = [&] { return whole(0, 1); };
        bool known = true, good = false;
        if (key == "fill") { good = number && n >= 0 && n <= 1; if (good) s.fill = n; }
        else if (key == "init_ms") { good = whole(0, kMaxDelayMs); if (good) s.initMs = static_cast<int>(n); }
        else if (key == "load_ms") { good = whole(0, kMaxDelayMs); if (good) s.loadMs = static_cast<int>(n); }
        else if (key == "show_ms") { good = whole(0, kMaxDelayMs); if (good) s.showMs = static_cast<int>(n); }
        else if (key == "fail") { good = flag(); if (good) s.fail = n != 0; }
        else if (key == "never") { good = flag(); if (good) s.never = n != 0; }
        else if (key == "show_fail") { good = flag(); if (good) s.showFail = n != 0; }
        else if (key == "close_early") { good = flag(); if (good) s.closeEarly = n != 0; }
        else if (key == "init_fail") { good = flag(); if (good) s.initFail = n != 0; }
        else if (key == "revenue") { good = number && n >= 0; if (good) s.revenue = n; }
        else if (key == "seed") {
            good = whole(0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
            if (good) s.seed = static_cast<std::uint32_t>(n);
        } else known = false;
        if (!known) engine::Log::Error("TILEGAME_ADS: unknown key " + key);
        else if (!good) engine::Log::Error("TILEGAME_ADS: bad value for " + key + ": \"" + value + "\"");
    }
    return s;
}

AdSdkSettings AdSdkSettings::FromEnvironment() {
    const char* text = std::getenv("TILEGAME_ADS");
    return text ? Parse(text) : AdSdkSettings{};
}

std::shared_ptr<AdSdkStandIn> AdSdkStandIn::Create(AdSdkSettings settings) {
    std::shared_ptr<AdSdkStandIn> self(new AdSdkStandIn());
    self->_settings = std::move(settings);
    self->_random.seed(self->_settings.seed);
    self->Define(self);
    // The thread gets a raw pointer: a shared one would keep the object alive for ever, and the
    // destructor joins the thread before the object goes. It starts last, when the settings,
    // random source and class are in place.
    self->_thread = std::thread([raw = self.get()] { raw->Run(); });
    return self;
}

AdSdkStandIn::~AdSdkStandIn() {
    {
        // Set under the lock so that Run cannot check _stop, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(_mutex);
        _stop = true;
        _tasks.clear();  // an SDK being torn down sends nothing more
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void AdSdkStandIn::Define(const std::weak_ptr<AdSdkStandIn>& weak) {
    _class = std::make_shared<engine::NativeClass>(ClassName);
    // The methods hold the stand-in weakly: the registry owns the class, the class does not
    // own the stand-in.
    auto bind = [weak](engine::JavaValue (AdSdkStandIn::*member)(const engine::JavaArgs&)) {
        return [weak, member](const engine::JavaArgs& args) {
            auto s = weak.lock();
            return s ? ((*s).*member)(args) : engine::JavaValue{};
        };
    };
    // Methods that only leave a line in the journal. A text or bool first argument is added, so
    // SetLogEnable with true writes "SetLogEnable true"; other arguments add nothing.
    auto journalOnly = [weak](const char* method) {
        return [weak, method](const engine::JavaArgs& args) {
            auto s = weak.lock();
            if (!s) return engine::JavaValue{};
            std::lock_guard lock(s->_mutex);
            s->_journalPath = JournalPath("ads.log");
            std::string line = method;
            if (!args.empty() && args[0].Is<std::string>()) line += " " + args[0].As<std::string>();
            if (!args.empty() && args[0].Is<bool>()) line += args[0].As<bool>() ? " true" : " false";
            s->Journal(line);
            return engine::JavaValue{};
        };
    };
    auto withSelf = [weak](std::function<engine::JavaValue(AdSdkStandIn&, const engine::JavaArgs&)> body) {
        return [weak, body = std::move(body)](const engine::JavaArgs& args) {
            auto s = weak.lock();
            return s ? body(*s, args) : engine::JavaValue{};
        };
    };
    _class->DefineStatic("SetLogEnable", journalOnly("SetLogEnable"));
    _class->DefineStatic("OnPause", journalOnly("OnPause"));
    _class->DefineStatic("OnResume", journalOnly("OnResume"));
    _class->DefineStatic("initCustomMap", journalOnly("initCustomMap"));
    _class->DefineStatic("IntegrationChecking", journalOnly("IntegrationChecking"));
    _class->DefineStatic("Init", bind(&AdSdkStandIn::Init));
    _class->DefineStatic("SetAdListener", bind(&AdSdkStandIn::SetAdListener));
    _class->DefineStatic("Load", bind(&AdSdkStandIn::Load));
    _class->DefineStatic("Show", bind(&AdSdkStandIn::Show));
    _class->DefineStatic("Close", bind(&AdSdkStandIn::Close));
    _class->DefineStatic("IsAvaiable", withSelf([](AdSdkStandIn& s, const engine::JavaArgs& args) {
        std::string type = TypeArg(args, 0, "IsAvaiable");
        std::lock_guard lock(s._mutex);
        auto it = s._slots.find(type);
        return engine::JavaValue(it != s._slots.end() && it->second.loaded);
    }));
    _class->DefineStatic("HasSupportAdType", withSelf([](AdSdkStandIn& s, const engine::JavaArgs& args) {
        std::string type = TypeArg(args, 0, "HasSupportAdType");
        std::lock_guard lock(s._mutex);
        return engine::JavaValue(!s._settings.unsupported.contains(type));
    }));
    _class->DefineStatic("GetUserType", [](const engine::JavaArgs&) { return engine::JavaValue("normal"); });
    _class->DefineStatic("GetPrice", withSelf([](AdSdkStandIn& s, const engine::JavaArgs& args) {
        TypeArg(args, 0, "GetPrice");
        std::lock_guard lock(s._mutex);
        return engine::JavaValue(s._settings.revenue);
    }));
}

// The index is 0 for methods that start with the type and 1 where the activity comes first.
// Callers use this before taking the lock, so a bad argument throws with nothing changed.
std::string AdSdkStandIn::TypeArg(const engine::JavaArgs& args, std::size_t index, const char* method) {
    if (args.size() <= index || !args[index].Is<std::string>())
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: ") + method + " needs an ad type");
    return args[index].As<std::string>();
}

void AdSdkStandIn::CheckActivity(const engine::JavaArgs& args, const char* method) {
    if (args.empty() || !args[0].Is<engine::JavaObject>() ||
        args[0].As<engine::JavaObject>()->ClassName() != NativeStandIns::ActivityClass)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: ") + method +
                                    " needs the activity as its first argument");
}

engine::JavaValue AdSdkStandIn::Init(const engine::JavaArgs& args) {
    CheckActivity(args, "Init");
    auto proxy = args.size() > 1 ? args[1].As<std::shared_ptr<engine::JavaProxy>>() : nullptr;
    if (!proxy || proxy->InterfaceName() != InitListenerInterface)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: Init needs a ") +
                                    InitListenerInterface);
    const std::string config = args.size() > 2 ? args[2].As<std::string>() : std::string();
    std::lock_guard lock(_mutex);
    // The user id is the device's; it stays out of the journal.
    Journal("Init, ad configuration of " + std::to_string(config.size()) + " bytes");
    // Decided now, so a change of settings before the delay ends does not alter this answer; Load,
    // in contrast, draws its result only when it is due.
    const bool ok = !_settings.initFail;
    After(_settings.initMs, [this, proxy, ok] {
        {
            std::lock_guard inner(_mutex);
            Journal(std::string("callback OnInited ") + (ok ? "true" : "false"));
        }
        proxy->Invoke("OnInited", {engine::JavaValue(ok)});
    });
    return {};
}

engine::JavaValue AdSdkStandIn::SetAdListener(const engine::JavaArgs& args) {
    std::string type = TypeArg(args, 0, "SetAdListener");
    auto proxy = args.size() > 1 ? args[1].As<std::shared_ptr<engine::JavaProxy>>() : nullptr;
    if (!proxy || proxy->InterfaceName() != AdListenerInterface)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: SetAdListener needs a ") +
                                    AdListenerInterface);
    std::lock_guard lock(_mutex);
    _journalPath = JournalPath("ads.log");
    // Replaces an earlier listener. Callback looks it up at delivery, so answers already under way
    // go to the new one.
    _slots[type].listener = std::move(proxy);
    Journal("SetAdListener " + type);
    return {};
}

engine::JavaValue AdSdkStandIn::Load(const engine::JavaArgs& args) {
    CheckActivity(args, "Load");
    std::string type = TypeArg(args, 1, "Load");
    std::string custom = args.size() > 2 ? args[2].As<std::string>() : std::string();
    std::lock_guard lock(_mutex);
    _journalPath = JournalPath("ads.log");
    Slot& slot = _slots[type];
    // Counted before the early returns, so Loads includes unsupported, unanswered and joined
    // requests.
    ++slot.loads;
    Journal("Load " + type + " " + custom);
    if (_settings.unsupported.contains(type)) {
        After(0, [this, type] { Callback(type, "OnAdFail", {ListName(type), "none", type + " not support"}); });
        return {};
    }
    // With never set no task is posted, so the caller gets no callback for this load, not even
    // OnAdGroupLoadStart.
    if (_settings.never) {
        ++_unanswered;
        Journal("Load " + type + " kept without an answer");
        return {};
    }
    if (slot.loading) return {};  // the load on its way answers this one too
    // The ad information carries back the caller's own text, not the request's envelope.
    nlohmann::json request = nlohmann::json::parse(custom, nullptr, false);
    // The parse runs with exceptions off, so text that is not JSON gives a discarded value and is
    // kept whole: {"customData":"x"} stores x, and plain x stores x too.
    slot.customData = request.is_object() && request.contains("customData") && request["customData"].is_string()
                          ? request["customData"].get<std::string>()
                          : custom;
    After(0, [this, type] { Callback(type, "OnAdGroupLoadStart", {ListName(type), UnitId(type)}); });
    // An ad still waiting to be shown is reported again at once, with the new custom data and no
    // second draw.
    if (slot.loaded) {
        After(0, [this, type, info = AdInfo(type, slot)] { Callback(type, "OnAdLoad", {ListName(type), UnitId(type), info}); });
        return {};
    }
    // Until the result task clears this, further loads return without posting: two loads during
    // one delay give one OnAdLoad or OnAdFail.
    slot.loading = true;
    After(_settings.loadMs, [this, type] {
        std::string error, info;
        {
            std::lock_guard inner(_mutex);
            Slot& s = _slots[type];
            s.loading = false;
            std::uniform_real_distribution<double> draw(0.0, 1.0);
            // The draw runs from 0 up to but not including 1, so fill 1 always loads and fill 0
            // never does; with fill 0.3 a draw of 0.3 or more is No Fill. The fail switch is
            // tested first and uses up no draw.
            if (_settings.fail) error = "network error";
            else if (draw(_random) >= _settings.fill) error = "No Fill";
            else {
                s.loaded = true;
                info = AdInfo(type, s);
            }
        }
        if (error.empty()) Callback(type, "OnAdLoad", {ListName(type), UnitId(type), info});
        else Callback(type, "OnAdFail", {ListName(type), UnitId(type), error});
    });
    return {};
}

engine::JavaValue AdSdkStandIn::Show(const engine::JavaArgs& args) {
    CheckActivity(args, "Show");
    std::string type = TypeArg(args, 1, "Show");
    std::lock_guard lock(_mutex);
    Slot& slot = _slots[type];
    ++slot.shows;
    Journal("Show " + type);
    const std::string info = AdInfo(type, slot);
    if (!slot.loaded || _settings.showFail) {
        // Taken before loaded is cleared, since it tells the two failures apart. A failed show
        // also uses up the ad, so a new Load is needed.
        const std::string error = slot.loaded ? "show failed" : "ad not ready";
        slot.loaded = false;
        After(0, [this, type, info, error] {
            Callback(type, "OnAdImpressionFaild", {ListName(type), UnitId(type), info, error});
        });
        return {};
    }
    slot.loaded = false;
    slot.showing = true;
    slot.rewarded = false;
    // Marks this show, so the end posted for it cannot end a later one: if show 1 is closed early
    // and show 2 starts, the timer of show 1 finds id 2 and does nothing.
    const std::uint64_t id = ++slot.showId;
    After(0, [this, type, info] { Callback(type, "OnAdImpression", {ListName(type), UnitId(type), info}); });
    if (!IsFullScreen(type)) return {};  // banners and native ads stay up until closed
    // An early close halves the time and drops the reward: with show_ms at 3000, a Reward ad ends
    // after 1500 ms with OnAdClose alone, marked not rewarded.
    const bool reward = type == "Reward" && !_settings.closeEarly;
    After(_settings.closeEarly ? _settings.showMs / 2 : _settings.showMs, [this, type, id, reward] {
        EndShow(type, id, reward);
    });
    return {};
}

// Ends a show, from its timer or from Close. Whichever comes first clears showing, and the other
// then returns without a callback, so OnAdClose is sent at most once per show. A reward is
// reported before the close.
void AdSdkStandIn::EndShow(const std::string& adType, std::uint64_t showId, bool rewarded) {
    std::string info;
    {
        std::lock_guard lock(_mutex);
        Slot& slot = _slots[adType];
        if (!slot.showing || slot.showId != showId) return;  // closed meanwhile
        slot.showing = false;
        slot.rewarded = rewarded;
        info = AdInfo(adType, slot);
    }
    if (rewarded) Callback(adType, "OnReward", {ListName(adType), UnitId(adType), info});
    Callback(adType, "OnAdClose", {ListName(adType), UnitId(adType), info, rewarded});
}

engine::JavaValue AdSdkStandIn::Close(const engine::JavaArgs& args) {
    CheckActivity(args, "Close");
    std::string type = TypeArg(args, 1, "Close");
    std::lock_guard lock(_mutex);
    Slot& slot = _slots[type];
    Journal("Close " + type);
    if (!slot.showing) return {};
    const std::uint64_t id = slot.showId;
    // Closing by hand never rewards. The ad still counts as showing until the task runs, so a
    // second Close before then posts another end, which EndShow ignores.
    After(0, [this, type, id] { EndShow(type, id, false); });
    return {};
}

bool AdSdkStandIn::Click(const std::string& adType) {
    std::lock_guard lock(_mutex);
    auto it = _slots.find(adType);
    if (it == _slots.end() || !it->second.showing) return false;
    const std::string info = AdInfo(adType, it->second);
    After(0, [this, adType, info] { Callback(adType, "OnAdClick", {ListName(adType), UnitId(adType), info}); });
    return true;
}

// The caller holds the lock, as the settings and the slot are read here. For MREC_Main, adFormat
// is MREC while networkplacement keeps the full type name.
std::string AdSdkStandIn::AdInfo(const std::string& adType, const Slot& slot) const {
    nlohmann::json j = {{"adgroup_name", "desktop-group"},
                        {"adnode_name", "desktop-node"},
                        {"countryCode", "US"},
                        {"adUnitId", UnitId(adType)},
                        {"adFormat", AdFormatOf(adType)},
                        {"vl_revenue", _settings.revenue},
                        {"networkName", "DesktopNetwork"},
                        {"network_firm_id", 1},
                        {"networkplacement", "desktop-" + adType},
                        {"mediation", "desktop"},
                        {"vl_mediation", 0},
                        {"custom_data", slot.customData}};
    return j.dump();
}

// Must be entered without the lock. The listener is copied out under it and invoked after release,
// so it may call Load or Show from inside the callback and stays alive even if replaced meanwhile.
void AdSdkStandIn::Callback(const std::string& adType, const std::string& method, engine::JavaArgs args) {
    std::shared_ptr<engine::JavaProxy> listener;
    {
        std::lock_guard lock(_mutex);
        auto it = _slots.find(adType);
        if (it != _slots.end()) listener = it->second.listener;
        std::string line = "callback " + method + " " + adType;
        // Relies on the argument order: the error text, or the rewarded flag for OnAdClose, has to
        // be last.
        if (method == "OnAdFail" || method == "OnAdImpressionFaild") line += " " + args.back().As<std::string>();
        if (method == "OnAdClose") line += args.back().As<bool>() ? " rewarded" : " not rewarded";
        Journal(line + (listener ? "" : " (no listener)"));
    }
    if (listener) listener->Invoke(method, args);
}

void AdSdkStandIn::Journal(const std::string& line) { AppendLine(_journalPath, line); }

// The caller holds the lock. A task with 0 ms still goes through the worker, so it cannot start
// before that lock is released. The wake-up lets Run weigh the new task against the one it is
// waiting for.
void AdSdkStandIn::After(int ms, std::function<void()> run) {
    // The order number settles ties: with load_ms 0 the load start and the result can fall due at
    // the same instant, and the lower number goes first.
    _tasks.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), ++_order, std::move(run)});
    _wake.notify_all();
}

void AdSdkStandIn::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        if (_stop) break;
        if (_tasks.empty()) {
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        // The earliest due, and among equal times the first posted.
        auto next = std::min_element(_tasks.begin(), _tasks.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        const auto now = std::chrono::steady_clock::now();
        if (next->due > now) {
            // A copy: the wait lets go of the lock, and a post may move the list meanwhile.
            const auto due = next->due;
            _idle.notify_all();
            _wake.wait_until(lock, due);
            continue;
        }
        // Moved out and erased before running, since the task may post others and shift the list.
        // _busy tells Drain that work is under way though the list no longer shows it.
        auto run = std::move(next->run);
        _tasks.erase(next);
        _busy = true;
        lock.unlock();
        // An exception leaving a thread's function would end the program, so one from a listener
        // is logged and the worker goes on.
        try {
            run();
        } catch (...) {
            engine::Log::Exception("ad SDK stand-in: " + engine::DescribeException(std::current_exception()));
        }
        lock.lock();
        _busy = false;
    }
    _idle.notify_all();
}

// Waits until no task is due or running. Tasks due later are not waited for, so with load_ms at
// 500 it can return before the result. It must not be called from a callback, where _busy stays
// true until that callback returns.
void AdSdkStandIn::Drain() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] {
        if (_stop || _busy) return _stop;
        const auto now = std::chrono::steady_clock::now();
        return std::none_of(_tasks.begin(), _tasks.end(), [now](const Task& t) { return t.due <= now; });
    });
}

void AdSdkStandIn::SetSettings(AdSdkSettings settings) {
    std::lock_guard lock(_mutex);
    _settings = std::move(settings);
    // Starts the draws over, so the same seed gives the same run of fills; slots, counts and
    // posted tasks stay as they are.
    _random.seed(_settings.seed);
}

AdSdkSettings AdSdkStandIn::Settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

int AdSdkStandIn::Loads(const std::string& adType) const {
    std::lock_guard lock(_mutex);
    auto it = _slots.find(adType);
    return it == _slots.end() ? 0 : it->second.loads;
}

int AdSdkStandIn::Shows(const std::string& adType) const {
    std::lock_guard lock(_mutex);
    auto it = _slots.find(adType);
    return it == _slots.end() ? 0 : it->second.shows;
}

// Stays true after Close until EndShow has run on the worker, and is already false when OnAdClose
// arrives.
bool AdSdkStandIn::IsShowing(const std::string& adType) const {
    std::lock_guard lock(_mutex);
    auto it = _slots.find(adType);
    return it != _slots.end() && it->second.showing;
}

int AdSdkStandIn::Unanswered() const {
    std::lock_guard lock(_mutex);
    return _unanswered;
}

std::shared_ptr<CallSdkStandIn> CallSdkStandIn::Create(std::string className) {
    std::shared_ptr<CallSdkStandIn> self(new CallSdkStandIn());
    self->_class = std::make_shared<engine::NativeClass>(std::move(className));
    // Weak, so that the class methods do not keep alive, in a circle, the object that holds the
    // class.
    std::weak_ptr<CallSdkStandIn> weak = self;
    for (const char* method : {"callSdkMethod", "callSdkResponseMethod"}) {
        self->_class->DefineStatic(method, [weak, method](const engine::JavaArgs& args) {
            auto s = weak.lock();
            return s ? s->Answer(args, method) : engine::JavaValue{};
        });
    }
    return self;
}

void CallSdkStandIn::SetMode(StandInMode mode) {
    std::lock_guard lock(_mutex);
    _mode = mode;
}

std::vector<std::string> CallSdkStandIn::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

engine::JavaValue CallSdkStandIn::Answer(const engine::JavaArgs& args, const char* method) {
    if (args.size() < 2 || !args[0].Is<std::string>() || !args[1].Is<std::string>())
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: ") + method +
                                    " needs an api name and a JSON text");
    const std::string api = args[0].As<std::string>();
    std::lock_guard lock(_mutex);
    // Recorded before the mode is looked at, so Calls lists failed ones too. The length also
    // numbers login tokens: a login that is the third call gets the number 3.
    _calls.push_back(api);
    const std::string path = JournalPath("native.log");
    if (_mode == StandInMode::Fail) {
        AppendLine(path, _class->Name() + "." + method + " " + api + " failed");
        throw engine::JavaException("java.lang.IllegalStateException: " + api + " is unavailable");
    }
    nlohmann::json reply = {{"api", api}, {"result", 0}};
    // A login answers with a session token, as the real service does.
    if (api == "login") reply["token"] = "desk-token-" + std::to_string(_calls.size());
    // The argument may carry a user id; only its size is journaled.
    AppendLine(path, _class->Name() + "." + method + " " + api + " (" + std::to_string(args[1].As<std::string>().size()) +
                         " bytes)");
    return engine::JavaValue(reply.dump());
}

}  // namespace sdk
