#pragma once
// Desktop stand-in of the maker's security SDK class: the install referrer, answered once on
// the SDK's own thread through a callback proxy, and the mobile operator's name and code.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/NativeBridge.h"
#include "platform/sdk/StandInWorker.h"

namespace sdk {

class SecuritStandIn {
public:
    static constexpr const char* ClassName = "com.halvex.securit.SecuritSDK";
    // The Java interface of a one-text callback.
    static constexpr const char* WithStringInterface = "com.halvex.securit.IWithString";
    static constexpr const char* WithStringMethod = "Call";

    struct Referrer {
        std::string referrerUrl = "utm_source=(not%20set)&utm_medium=(not%20set)";
        std::int64_t referrerClickTime = 0;
        std::int64_t appInstallTime = 0;
        bool instantExperienceLaunched = false;
    };

    // The class to register with the bridge; it keeps this stand-in alive.
    static std::shared_ptr<SecuritStandIn> Create();
    std::shared_ptr<engine::NativeClass> Class() const { return _class; }

    void SetMode(StandInMode mode);
    void SetReferrer(Referrer referrer);
    void SetOperator(std::string name, std::string code);
    // How long the referrer service takes to answer, on the SDK's thread.
    void SetAnswerDelay(std::chrono::milliseconds delay);

    // Blocks until every answer sent so far has been delivered.
    void Drain() { _worker.Drain(); }
    std::thread::id AnswerThread() const { return _worker.ThreadId(); }
    int ReferrerQueries() const;
    // Referrer queries kept without an answer (the never-answer mode).
    int Unanswered() const;

private:
    SecuritStandIn() = default;
    engine::JavaValue GetReferrerUrl(const engine::JavaArgs& args);
    engine::JavaValue Operator(const engine::JavaArgs& args, bool name);
    static void CheckActivity(const engine::JavaArgs& args, const char* method);

    mutable std::mutex _mutex;
    StandInMode _mode = StandInMode::Answer;
    Referrer _referrer;
    std::string _operatorName = "Desktop Mobile";
    std::string _operatorCode = "00101";
    std::chrono::milliseconds _delay{20};
    int _queries = 0;
    std::vector<std::shared_ptr<engine::JavaProxy>> _unanswered;
    std::shared_ptr<engine::NativeClass> _class;
    StandInWorker _worker;  // last: joined first, while the state above still exists
};

}  // namespace sdk
