#pragma once
// Desktop stand-in of the analytics SDK: an event is a name and flat text properties. It keeps
// what was sent, so a test can look, and appends each event to "sdk/analytics.log" in the
// persistent data folder, so a person can.
#include <map>
#include <string>
#include <vector>

namespace sdk {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> properties;
};

class Analytics {
public:
    static void Track(const std::string& name, std::map<std::string, std::string> properties);
    static std::vector<AnalyticsEvent> Sent();
    static void ResetForTests();
};

}  // namespace sdk
