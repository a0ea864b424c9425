/*
 * Backs a native class with static methods that plan, cancel and count notifications in memory.
 * Each of those methods takes _mutex, lets Check reject the call, and only then changes the state
 * and writes the journal. Init is the one that answers later: it posts a task to the worker, which
 * waits and then calls the game's proxy with the mutex released. Objects are made through Create,
 * because the bound methods need a weak pointer to an already shared object.
 */
#include "platform/sdk/PushStandIn.h"

#include <ctime>
#include <thread>

#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/StandInSettings.h"

namespace sdk {
namespace {

// Formats in whole seconds, so the epoch gives "1970-01-01T00:00:00Z". gmtime_r fills a local
// struct, so no static buffer is shared between threads.
std::string UtcText(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

PushSettings PushSettings::FromEnvironment() {
    PushSettings s;
    // The callback returns whether it knows the key. A negative init_ms becomes 0 and a fraction
    // is cut, so 200.7 gives 200; for the two flags any number but 0 means on.
    ReadStandInSetting("TILEGAME_PUSH", [&s](const std::string& key, double n) {
        if (key == "init_ms") s.initMs = n < 0 ? 0 : static_cast<int>(n);
        else if (key == "fail") s.fail = n != 0;
        else if (key == "never") s.never = n != 0;
        else return false;
        return true;
    });
    return s;
}

// Works in two steps, since Define needs a weak pointer and that exists only once a shared_ptr
// owns the object. The settings are written without the lock because nobody else can reach the
// object yet.
std::shared_ptr<PushStandIn> PushStandIn::Create(PushSettings settings) {
    std::shared_ptr<PushStandIn> self(new PushStandIn());
    self->_settings = settings;
    self->Define(self);
    return self;
}

void PushStandIn::Define(const std::weak_ptr<PushStandIn>& weak) {
    _class = std::make_shared<engine::NativeClass>(ClassName);
    // The class holds the stand-in weakly: the registry owns the class, not the stand-in.
    auto bind = [weak](engine::JavaValue (PushStandIn::*member)(const engine::JavaArgs&)) {
        return [weak, member](const engine::JavaArgs& args) {
            auto s = weak.lock();
            return s ? ((*s).*member)(args) : engine::JavaValue{};
        };
    };
    _class->DefineStatic("Init", bind(&PushStandIn::Init));
    _class->DefineStatic("Register", bind(&PushStandIn::Register));
    _class->DefineStatic("Unregister", bind(&PushStandIn::Unregister));
    _class->DefineStatic("UnregisterAll", bind(&PushStandIn::UnregisterAll));
}

// Runs before any state changes, so a rejected call plans, cancels and counts nothing. The
// configured failure comes first and hides bad arguments; it is journaled, a wrong activity is
// not. The activity's index is passed in because Register takes it fifth and the other methods
// first.
void PushStandIn::Check(const engine::JavaArgs& args, std::size_t activityIndex, const char* method) {
    if (_settings.fail) {
        Journal(std::string(method) + " failed: push service unavailable");
        throw engine::JavaException("java.lang.IllegalStateException: push service unavailable");
    }
    if (args.size() <= activityIndex || !args[activityIndex].Is<engine::JavaObject>() ||
        args[activityIndex].As<engine::JavaObject>()->ClassName() != NativeStandIns::ActivityClass)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: ") + method +
                                    " needs the activity");
}

engine::JavaValue PushStandIn::Init(const engine::JavaArgs& args) {
    std::lock_guard lock(_mutex);
    Check(args, 0, "Init");
    auto proxy = args.size() > 1 ? args[1].As<std::shared_ptr<engine::JavaProxy>>() : nullptr;
    if (!proxy || proxy->InterfaceName() != ActionInterface)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: Init needs a ") + ActionInterface);
    // Counted only after the checks, but before the `never` test, so a start without an answer
    // counts too.
    ++_inits;
    Journal("Init");
    if (_settings.never) {
        Journal("Init kept without an answer");
        return {};
    }
    // The delay is copied now, so a later SetSettings does not change a start already under way.
    // The task uses `this`; _worker is declared last in the class and is therefore destroyed
    // first, while _mutex still exists.
    _worker.Post([this, proxy, delay = std::chrono::milliseconds(_settings.initMs)] {
        std::this_thread::sleep_for(delay);
        {
            // The lock covers only the journal line. It must be released before Invoke, or a
            // callback that calls Register on this thread would block on the non-recursive mutex.
            std::lock_guard inner(_mutex);
            Journal("callback Invoke");
        }
        proxy->Invoke("Invoke", {});
    });
    return {};
}

engine::JavaValue PushStandIn::Register(const engine::JavaArgs& args) {
    std::lock_guard lock(_mutex);
    Check(args, 4, "Register");
    if (args.size() < 4 || !args[0].Is<std::int32_t>() || !args[3].Is<std::int32_t>())
        throw engine::JavaException("java.lang.IllegalArgumentException: Register needs id, title, content, delay");
    const int id = args[0].As<std::int32_t>();
    Planned p{args[1].As<std::string>(), args[2].As<std::string>(), args[3].As<std::int32_t>(), {}};
    p.due = std::chrono::system_clock::now() + std::chrono::seconds(p.delaySeconds);
    // Journaled before the move below, which would leave the title and body unspecified.
    Journal("Register " + std::to_string(id) + " in " + std::to_string(p.delaySeconds) + " s, due " + UtcText(p.due) +
            ": \"" + p.title + "\" \"" + p.body + "\"");
    // An id holds one plan, so registering it again replaces the earlier one. Nothing removes a
    // plan when its due time passes; only the two cancelling methods do.
    _pending[id] = std::move(p);
    return {};
}

engine::JavaValue PushStandIn::Unregister(const engine::JavaArgs& args) {
    std::lock_guard lock(_mutex);
    Check(args, 0, "Unregister");
    const int id = args.size() > 1 ? args[1].As<std::int32_t>() : 0;
    // Cancelling an id that is not planned is no error and shows only in the journal.
    const bool had = _pending.erase(id) > 0;
    Journal("Unregister " + std::to_string(id) + (had ? "" : " (none planned)"));
    return {};
}

engine::JavaValue PushStandIn::UnregisterAll(const engine::JavaArgs& args) {
    std::lock_guard lock(_mutex);
    Check(args, 0, "UnregisterAll");
    Journal("UnregisterAll, " + std::to_string(_pending.size()) + " planned");
    _pending.clear();
    return {};
}

// Takes no lock itself: callers hold _mutex, which keeps the lines in the order of the calls.
void PushStandIn::Journal(const std::string& line) { AppendStandInJournal(StandInJournalPath("push.log"), line); }

void PushStandIn::SetSettings(PushSettings settings) {
    std::lock_guard lock(_mutex);
    _settings = settings;
}

// Returns a copy, so the caller can walk it without the lock while other threads go on planning.
std::map<int, PushStandIn::Planned> PushStandIn::Pending() const {
    std::lock_guard lock(_mutex);
    return _pending;
}

int PushStandIn::Inits() const {
    std::lock_guard lock(_mutex);
    return _inits;
}

}  // namespace sdk
