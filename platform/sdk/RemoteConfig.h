#pragma once
// Desktop stand-in of the remote-configuration service client. The client keeps defaults,
// fetches the service's values into a fetched set, and activation makes the fetched set the
// one that GetValue reads; a key without an active value reads its default, and a key
// without either reads as the empty text.
//
// The service answers on the client's own thread after a real delay, from values given in
// memory or from a JSON file (an object of key to value) read at each fetch, or from the same
// JSON fetched by a GET at each fetch (the server's own time is the delay; a reply that is no
// 2xx JSON object fails the fetch). Every completion runs on the main thread,
// in the input phase of a later frame. What the client sends and receives is appended to
// "sdk/remote-config.log" in the persistent data folder.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/sdk/StandInWorker.h"

namespace sdk {

enum class RemoteValueSource { Static, Default, Remote };

// A value as the client hands it out: text, read as the kind the caller asks for.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteValueSource source) : _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    // A decimal integer; a decimal fraction is cut toward zero; anything else reads 0.
    std::int64_t LongValue() const;
    // A decimal number; anything else reads 0.
    double DoubleValue() const;
    // "true", "1", "yes" and "on" in any case read true; anything else false.
    bool BooleanValue() const;
    RemoteValueSource Source() const { return _source; }

private:
    std::string _text;
    RemoteValueSource _source = RemoteValueSource::Static;
};

using RemoteDefault = std::variant<std::int64_t, bool, std::string>;

struct RemoteConfigResult {
    bool succeeded = false;
    // Activation only: whether a newer fetched set became active.
    bool activated = false;
    std::string error;
};
using RemoteConfigCompletion = std::function<void(const RemoteConfigResult&)>;

class RemoteConfig {
public:
    // The client's calls. Call them on the main thread.
    static void SetDefaultsAsync(const std::map<std::string, RemoteDefault>& defaults, RemoteConfigCompletion done);
    // A cache expiry of zero always asks the service; a longer one answers from the last
    // successful fetch while it is younger than the expiry (real time since start-up).
    static void FetchAsync(std::chrono::seconds cacheExpiration, RemoteConfigCompletion done);
    static void ActivateAsync(RemoteConfigCompletion done);
    static RemoteConfigValue GetValue(const std::string& key);

    // Desktop knobs: how the service treats the next fetches, how long it takes, and what
    // it answers. Without values or a file it answers with none.
    static void SetMode(StandInMode mode);
    static void SetAnswerDelay(std::chrono::milliseconds delay);
    static void AnswerWith(std::map<std::string, std::string> values);
    static void AnswerFromJsonFile(std::string path);
    static void AnswerFromUrl(std::string url);
    // Real seconds a GET may take before the fetch fails.
    static constexpr double HttpTimeoutSeconds = 30.0;

    // Blocks until every answer sent so far waits for the main thread.
    static void Drain();
    // Fetches that reached the service, and those of them kept without an answer.
    static int Fetches();
    static int Unanswered();
    // Test-only: a fresh client and service.
    static void ResetForTests();
};

}  // namespace sdk
