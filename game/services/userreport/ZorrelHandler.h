#pragma once
// Turns the user-report service's reply texts into their records and sends each on the
// message bus under its operation. A reply that does not read is sent without a payload, so
// listeners see a failure.
#include <functional>
#include <map>
#include <string>

#include "game/services/report/OPERATION.h"

namespace ThirdInnerSdk {

class ZorrelHandler {
public:
    // (name of the HTTP component, the reply's data as JSON text)
    using Handler = std::function<void(const std::string&, const std::string&)>;

    void RegisterMsg(std::map<OPERATION, Handler>& handlers);
    void OnRspLogin(const std::string& name, const std::string& data);
    void OnUserSpread(const std::string& name, const std::string& data);
    void OnUserReport(const std::string& name, const std::string& data);
};

}  // namespace ThirdInnerSdk
