#pragma once
// Desktop stand-in of the push SDK class the reminder notifications are planned through. It
// posts nothing on the desktop: it keeps the planned notifications (id, title, body, delay, due
// time) and appends every call to "sdk/push.log" in the persistent data folder. The start
// reports back on the SDK's own thread after a delay, through the callback proxy the game hands
// it.
//
// Its behaviour comes from the TILEGAME_PUSH setting ("init_ms=200,fail=0,never=0"), read when
// the stand-in is made, or from a test: `fail` makes every call throw as the Java side would,
// `never` keeps the start without an answer.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/NativeBridge.h"
#include "platform/sdk/StandInWorker.h"

namespace sdk {

struct PushSettings {
    int initMs = 200;    // until the start is reported
    bool fail = false;   // every call throws
    bool never = false;  // the start never reports back

    static PushSettings FromEnvironment();
};

class PushStandIn {
public:
    static constexpr const char* ClassName = "t.push.api.PushAPI";
    static constexpr const char* ActionInterface = "t.push.utils.Callback.ZqAction$ActionVoid";

    struct Planned {
        std::string title;
        std::string body;
        int delaySeconds = 0;
        std::chrono::system_clock::time_point due;
    };

    static std::shared_ptr<PushStandIn> Create(PushSettings settings);
    std::shared_ptr<engine::NativeClass> Class() const { return _class; }

    void SetSettings(PushSettings settings);
    // The notifications planned and not cancelled, by id.
    std::map<int, Planned> Pending() const;
    int Inits() const;
    // Blocks until every start answer sent so far has been sent.
    void Drain() { _worker.Drain(); }

private:
    PushStandIn() = default;
    void Define(const std::weak_ptr<PushStandIn>& weak);
    engine::JavaValue Init(const engine::JavaArgs& args);
    engine::JavaValue Register(const engine::JavaArgs& args);
    engine::JavaValue Unregister(const engine::JavaArgs& args);
    engine::JavaValue UnregisterAll(const engine::JavaArgs& args);
    // The caller holds _mutex.
    void Check(const engine::JavaArgs& args, std::size_t activityIndex, const char* method);
    void Journal(const std::string& line);

    mutable std::mutex _mutex;
    PushSettings _settings;
    std::map<int, Planned> _pending;
    int _inits = 0;
    std::shared_ptr<engine::NativeClass> _class;
    StandInWorker _worker;
};

}  // namespace sdk
