#pragma once
// Desktop stand-in of the event analytics SDK. It keeps the super properties and the user
// profile, and appends every tracked event to "sdk/analytics.jsonl" in the persistent data
// folder as one JSON line: {"event", "properties", "user_properties", "time"}. The event's own
// properties come first in the order given, then the super properties it does not already
// carry. It keeps the latest KeptEvents events and debug lines, so a test can look; the journal
// has them all. A file that cannot be written is logged once as an error until a write succeeds
// again; tracking goes on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

using AnalyticsTable = nlohmann::ordered_json;

struct AnalyticsEvent {
    std::string name;
    AnalyticsTable properties = AnalyticsTable::object();
    AnalyticsTable user_properties = AnalyticsTable::object();
    std::string firstCheckId;  // empty for an ordinary event
    std::int64_t time = 0;     // UTC milliseconds
    std::thread::id thread;    // the caller's, kept for a person or a test looking
};

class Analytics {
public:
    static constexpr std::size_t KeptEvents = 64;

    // The start-up object: app id and collector address. Until then nothing is tracked.
    static void Start(const std::string& appId, const std::string& serverUrl);
    static bool Started();
    static std::string DeviceId();  // the SDK's own id of this install
    static void Identify(const std::string& distinctId);
    static void Login(const std::string& accountId);
    static void SetSuperProperties(const AnalyticsTable& properties);
    static void SetUserProperties(const AnalyticsTable& properties);
    static void SetUserPropertiesOnce(const AnalyticsTable& properties);  // keys already set stay
    static void EnableAutoTrack(int flags);
    static void Track(const std::string& name, const AnalyticsTable& properties);
    // Counted once per first-check id: a repeat of a known id is not journalled again.
    static void TrackFirst(const std::string& name, const AnalyticsTable& properties, const std::string& firstCheckId);
    static void DebugLog(const std::string& line);

    static std::vector<AnalyticsEvent> Sent();
    static AnalyticsTable UserProperties();
    static std::vector<std::string> DebugLines();
    static void ResetForTests();
};

}  // namespace sdk
