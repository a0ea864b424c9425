#pragma once
// Desktop stand-in of the maker's ad SDK class and its two callback interfaces. It keeps one
// ad per format: a load fills after a delay (or fails, or never answers), a show reports its
// impression, stays up for a time and closes; a rewarded video grants its reward just before
// it closes, unless the player closes it early. Every callback comes from the SDK's own
// thread. Each request and callback is appended to "sdk/ads.log" in the persistent data
// folder.
//
// Its behaviour comes from the TILEGAME_ADS setting ("fill=1.0,load_ms=500,show_ms=1500,
// fail=0"), read when the stand-in is made, or from a test.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/NativeBridge.h"
#include "platform/sdk/StandInWorker.h"

namespace sdk {

struct AdSdkSettings {
    double fill = 0.9;             // share of loads that fill
    int initMs = 300;              // until the start is reported
    int loadMs = 800;              // until a load answers
    int showMs = 2000;             // how long a full-screen ad stays up
    bool fail = false;             // every load fails with a network error
    bool never = false;            // loads are kept and never answered
    bool showFail = false;         // every show fails
    bool closeEarly = false;       // the player closes rewarded videos before the reward
    bool initFail = false;         // the start reports failure
    double revenue = 0.0015;       // revenue of one impression
    std::uint32_t seed = 20261226; // of the fill draws
    std::set<std::string> unsupported{"MREC", "InterstitialNative", "NONE"};

    // "key=value" pairs joined by ","; an unknown key or a bad value is logged and skipped.
    static AdSdkSettings Parse(const std::string& text);
    // From TILEGAME_ADS, or the defaults.
    static AdSdkSettings FromEnvironment();
};

class AdSdkStandIn {
public:
    static constexpr const char* ClassName = "t.sdk.api.ZqApi";
    static constexpr const char* AdListenerInterface = "t.sdk.api.IZqAdListener";
    static constexpr const char* InitListenerInterface = "t.sdk.zq.ad.InitListener";

    static std::shared_ptr<AdSdkStandIn> Create(AdSdkSettings settings);
    ~AdSdkStandIn();
    std::shared_ptr<engine::NativeClass> Class() const { return _class; }

    void SetSettings(AdSdkSettings settings);
    AdSdkSettings Settings() const;

    // The player clicks the ad of that format that is up; false when none is.
    bool Click(const std::string& adType);
    // Blocks until every callback due by now has been sent.
    void Drain();
    std::thread::id CallbackThread() const { return _thread.get_id(); }

    // What reached the SDK, for tests and a person looking.
    int Loads(const std::string& adType) const;
    int Shows(const std::string& adType) const;
    int Unanswered() const;
    bool IsShowing(const std::string& adType) const;

private:
    struct Slot {
        std::shared_ptr<engine::JavaProxy> listener;
        bool loading = false;
        bool loaded = false;
        bool showing = false;
        bool rewarded = false;
        std::uint64_t showId = 0;  // which show a timed close belongs to
        std::string customData;
        int loads = 0;
        int shows = 0;
    };
    struct Task {
        std::chrono::steady_clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };

    AdSdkStandIn() = default;
    void Define(const std::weak_ptr<AdSdkStandIn>& weak);
    engine::JavaValue Init(const engine::JavaArgs& args);
    engine::JavaValue SetAdListener(const engine::JavaArgs& args);
    engine::JavaValue Load(const engine::JavaArgs& args);
    engine::JavaValue Show(const engine::JavaArgs& args);
    engine::JavaValue Close(const engine::JavaArgs& args);

    // The caller holds _mutex.
    void After(int ms, std::function<void()> run);
    void Journal(const std::string& line);
    std::string AdInfo(const std::string& adType, const Slot& slot) const;
    static std::string ListName(const std::string& adType) { return "desktop_" + adType; }
    static std::string UnitId(const std::string& adType) { return "desk-" + adType + "-1"; }
    // Sends one callback to the format's listener, journaled, on the SDK's thread.
    void Callback(const std::string& adType, const std::string& method, engine::JavaArgs args);
    void EndShow(const std::string& adType, std::uint64_t showId, bool rewarded);
    void Run();

    static std::string TypeArg(const engine::JavaArgs& args, std::size_t index, const char* method);
    static void CheckActivity(const engine::JavaArgs& args, const char* method);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    AdSdkSettings _settings;
    std::mt19937 _random;
    std::map<std::string, Slot> _slots;
    int _unanswered = 0;
    std::vector<Task> _tasks;
    std::uint64_t _order = 0;
    bool _busy = false;
    bool _stop = false;
    std::string _journalPath;
    std::shared_ptr<engine::NativeClass> _class;
    std::thread _thread;
};

// The native all-in-one SDK class and the bridge class: text in, text out. Calls are answered
// at once with a JSON text; the fail mode throws as the Java side would. Each call is
// appended to "sdk/native.log".
class CallSdkStandIn {
public:
    static constexpr const char* AllInOneClassName = "com.mebrin.lib.AllInOneSdk";
    static constexpr const char* GameSdkClassName = "cn.vorsk.sdk.GameSdk";

    static std::shared_ptr<CallSdkStandIn> Create(std::string className);
    std::shared_ptr<engine::NativeClass> Class() const { return _class; }
    void SetMode(StandInMode mode);
    // The api names received, in order.
    std::vector<std::string> Calls() const;

private:
    CallSdkStandIn() = default;
    engine::JavaValue Answer(const engine::JavaArgs& args, const char* method);

    mutable std::mutex _mutex;
    StandInMode _mode = StandInMode::Answer;
    std::vector<std::string> _calls;
    std::shared_ptr<engine::NativeClass> _class;
};

}  // namespace sdk
