#pragma once
// The user-report service's settings: the root address, the request base, and the path of
// each operation. The key and IV are the transform's own settings (HalvexUtils): one setting,
// not a second copy. The root comes from the setting TILEGAME_USER_REPORT_URL; only an HTTPS
// root is used. An empty or plain-HTTP root leaves the request base empty, so nothing is sent,
// and says so once in the log.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/report/OPERATION.h"

namespace ThirdInnerSdk {

class ZorrelDefine {
public:
    static constexpr const char* RootSetting = "TILEGAME_USER_REPORT_URL";

    static std::string KEY();
    static std::vector<std::uint8_t> IV();

    static const std::map<OPERATION, std::string>& mURLs();
    // The service root without a trailing "/", and the request base root + "/app/"; the base
    // is empty while the root is not a usable HTTPS address.
    static inline std::string rootUrl;
    static inline std::string ipAddress;

    // The setting's value, empty when unset.
    static std::string RootFromSettings();
    static void SetServerUrl(const std::string& url);

    // The member name of an operation ("USER_REPORT"), for logs and events.
    static std::string OperationName(OPERATION op);

    static void ResetForTests();
};

}  // namespace ThirdInnerSdk
