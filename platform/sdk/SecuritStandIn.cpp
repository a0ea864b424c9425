/*
 * Offers a native class with one delayed query and two immediate ones. The referrer query checks
 * its arguments, takes what it needs from the settings under _mutex, and lets the worker call the
 * game's proxy after the delay. The operator queries return or throw on the calling thread. The
 * setters may change the settings between calls, and a referrer query already posted keeps the
 * answer it was given.
 */
#include "platform/sdk/SecuritStandIn.h"

#include <thread>

#include <nlohmann/json.hpp>

#include "platform/sdk/NativeStandIns.h"

namespace sdk {

// The class is filled here and not in the constructor, because the weak pointer its methods
// capture exists only once a shared_ptr owns the object.
std::shared_ptr<SecuritStandIn> SecuritStandIn::Create() {
    std::shared_ptr<SecuritStandIn> self(new SecuritStandIn());
    self->_class = std::make_shared<engine::NativeClass>(ClassName);
    // The methods hold the stand-in weakly: the registry owns the class, the class does not
    // own the stand-in.
    std::weak_ptr<SecuritStandIn> weak = self;
    self->_class->DefineStatic("GetReferrerUrl", [weak](const engine::JavaArgs& args) {
        auto s = weak.lock();
        return s ? s->GetReferrerUrl(args) : engine::JavaValue{};
    });
    // Both operator methods share one implementation, and the flag selects the name or the code.
    self->_class->DefineStatic("getNetworkOperatorName", [weak](const engine::JavaArgs& args) {
        auto s = weak.lock();
        return s ? s->Operator(args, true) : engine::JavaValue{};
    });
    self->_class->DefineStatic("getNetworkOperator", [weak](const engine::JavaArgs& args) {
        auto s = weak.lock();
        return s ? s->Operator(args, false) : engine::JavaValue{};
    });
    return self;
}

void SecuritStandIn::SetMode(StandInMode mode) {
    std::lock_guard lock(_mutex);
    _mode = mode;
}

void SecuritStandIn::SetReferrer(Referrer referrer) {
    std::lock_guard lock(_mutex);
    _referrer = std::move(referrer);
}

void SecuritStandIn::SetOperator(std::string name, std::string code) {
    std::lock_guard lock(_mutex);
    _operatorName = std::move(name);
    _operatorCode = std::move(code);
}

void SecuritStandIn::SetAnswerDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(_mutex);
    _delay = delay;
}

int SecuritStandIn::ReferrerQueries() const {
    std::lock_guard lock(_mutex);
    return _queries;
}

int SecuritStandIn::Unanswered() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_unanswered.size());
}

// Reads no member state, so callers run it before taking _mutex. Because it throws first, a call
// without the activity is not counted as a query.
void SecuritStandIn::CheckActivity(const engine::JavaArgs& args, const char* method) {
    if (args.empty() || !args[0].Is<engine::JavaObject>() ||
        args[0].As<engine::JavaObject>()->ClassName() != NativeStandIns::ActivityClass)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: ") + method +
                                    " needs the activity as its first argument");
}

engine::JavaValue SecuritStandIn::GetReferrerUrl(const engine::JavaArgs& args) {
    CheckActivity(args, "GetReferrerUrl");
    // A missing second argument becomes a null proxy, so it fails with the same exception as a
    // proxy of the wrong interface.
    auto proxy = args.size() > 1 ? args[1].As<std::shared_ptr<engine::JavaProxy>>() : nullptr;
    if (!proxy || proxy->InterfaceName() != WithStringInterface)
        throw engine::JavaException(std::string("java.lang.IllegalArgumentException: GetReferrerUrl needs a ") +
                                    WithStringInterface);
    // Filled under the lock and used after it, so posting the answer does not hold _mutex.
    std::string answer;
    std::chrono::milliseconds delay{};
    {
        std::lock_guard lock(_mutex);
        // Counts each query that passed the checks, whether it will be answered, fail or stay
        // open.
        ++_queries;
        delay = _delay;
        if (_mode == StandInMode::NeverAnswer) {
            // Keeps the proxy so that Unanswered can count it; nothing is posted for it.
            _unanswered.push_back(proxy);
            return {};
        }
        if (_mode == StandInMode::Answer) {
            nlohmann::json j = {{"referrerUrl", _referrer.referrerUrl},
                                {"referrerClickTime", _referrer.referrerClickTime},
                                {"appInstallTime", _referrer.appInstallTime},
                                {"instantExperienceLaunched", _referrer.instantExperienceLaunched}};
            answer = j.dump();
        }
        // A failed query answers with the empty text, as the SDK does when the referrer
        // service cannot be reached.
    }
    _worker.Post([proxy, answer, delay] {
        std::this_thread::sleep_for(delay);
        proxy->Invoke(WithStringMethod, {engine::JavaValue(answer)});
    });
    return {};
}

engine::JavaValue SecuritStandIn::Operator(const engine::JavaArgs& args, bool name) {
    // Checked before the mode, so a wrong activity gives the argument error even in Fail mode.
    CheckActivity(args, name ? "getNetworkOperatorName" : "getNetworkOperator");
    std::lock_guard lock(_mutex);
    // A synchronous call cannot stay unanswered; only a failure differs.
    if (_mode == StandInMode::Fail)
        throw engine::JavaException("java.lang.SecurityException: telephony service unavailable");
    return engine::JavaValue(name ? _operatorName : _operatorCode);
}

}  // namespace sdk
