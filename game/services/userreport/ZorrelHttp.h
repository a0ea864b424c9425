#pragma once
// The user-report transport: each POST runs as a routine on this component (one for the
// run, kept across scene loads). The body is the enciphered JSON record; the reply is an
// enciphered envelope whose data goes to the handler of its operation, or a failure goes out
// as an analytics event and an empty message of the operation. Requests are HTTPS with the
// engine's certificate checks, a 30 s time-out and its reply cap; several may run at once and
// their replies come back in any order, always on the main thread.
#include <map>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/WebRequest.h"
#include "game/core/Singleton.h"
#include "game/services/report/OPERATION.h"
#include "game/services/userreport/ZorrelHandler.h"

namespace ThirdInnerSdk {

class ZorrelHttp : public BehaviourSingleton<ZorrelHttp> {
public:
    static constexpr double TimeoutSeconds = 30;

    std::map<OPERATION, ZorrelHandler::Handler> _handers;
    ZorrelHandler accountHander;
    std::shared_ptr<engine::WebRequest> request;
    bool isStartDownload = false;

    void Init();
    // POSTs the plain JSON text to the operation's path; nothing while no address is set.
    void SendPost(OPERATION op, const std::string& postData);
    // GETs the operation's path + "/" + name and hands the reply over as it came.
    void SendGet(OPERATION op, const std::string& name);
    void SetRequestHeader(engine::WebRequest* target) const;
    float GetProgress() const;

private:
    engine::Routine PostRoutine(OPERATION op, std::string url, std::string postData);
    engine::Routine GetRoutine(OPERATION op, std::string url, std::string name);
    void OnPostDone(OPERATION op, const std::string& url, engine::WebRequest& done);
};

}  // namespace ThirdInnerSdk
