/*
 * Holds the service address and the fixed path and name of each operation. SetServerUrl trims and
 * checks a root and, only if it passes, builds the request base that the transport puts before a
 * path from mURLs. An empty base is the one sign that sending is off.
 */
#include "game/services/userreport/ZorrelDefine.h"

#include <cctype>
#include <cstdlib>

#include "game/frame/log/LogManager.h"
#include "game/services/userreport/HalvexUtils.h"

namespace ThirdInnerSdk {

std::string ZorrelDefine::KEY() { return Base::HalvexUtils::KEY(); }

std::vector<std::uint8_t> ZorrelDefine::IV() { return Base::HalvexUtils::IV(); }

const std::map<OPERATION, std::string>& ZorrelDefine::mURLs() {
    // Built on the first call and shared from then on. The transport looks paths up with at(),
    // which throws for an operation without an entry here.
    static const std::map<OPERATION, std::string> urls = {
        {OPERATION::START_USER_ACCOUNT, "user/start"},
        {OPERATION::PERFORM_USER_SPREAD, "user/spread"},
        {OPERATION::USER_REPORT, "user/report"},
    };
    return urls;
}

std::string ZorrelDefine::RootFromSettings() {
    const char* value = std::getenv(RootSetting);
    return value ? std::string(value) : std::string();
}

void ZorrelDefine::SetServerUrl(const std::string& url) {
    // A root written with a trailing "/" would give "//app/" in every request.
    std::string root = url;
    while (!root.empty() && root.back() == '/') root.pop_back();
    rootUrl = root;
    // Cleared before the checks, so a refused root cannot leave an earlier base in use. rootUrl
    // keeps the trimmed text even when it is refused.
    ipAddress.clear();
    if (root.empty()) {
        LogManager::LogWarning("User report: no service address is set (", RootSetting, "); no report is sent");
        return;
    }
    // Scheme names are case-blind.
    std::string scheme = root.substr(0, root.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https" || root.find("://") == std::string::npos || root.size() <= scheme.size() + 3) {
        LogManager::LogWarning("User report: the service address is not an HTTPS address (", RootSetting,
                               "); no report is sent");
        return;
    }
    ipAddress = root + "/app/";
}

std::string ZorrelDefine::OperationName(OPERATION op) {
    switch (op) {
        case OPERATION::START_USER_ACCOUNT: return "START_USER_ACCOUNT";
        case OPERATION::PERFORM_USER_SPREAD: return "PERFORM_USER_SPREAD";
        case OPERATION::USER_REPORT: return "USER_REPORT";
    }
    // A value outside the named operations is given as its number.
    return std::to_string(static_cast<std::int32_t>(op));
}

void ZorrelDefine::ResetForTests() {
    rootUrl.clear();
    ipAddress.clear();
}

}  // namespace ThirdInnerSdk
