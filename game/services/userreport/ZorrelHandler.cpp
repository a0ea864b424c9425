/*
 * Connects the transport to the message bus. RegisterMsg fills the transport's table with one
 * callback per operation; each callback picks the record type for its reply and passes the text to
 * Dispatch, which reads it and sends one message, with the record or without.
 */
#include "game/services/userreport/ZorrelHandler.h"

#include "engine/JsonRecord.h"
#include "game/frame/log/LogManager.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/userreport/ZorrelRecords.h"
#include "toolkit/Message.h"

namespace ThirdInnerSdk {
namespace {

template <class R>
void Dispatch(OPERATION op, const std::string& data) {
    R record;
    std::string error;
    // Stands before the read because it is asked afterwards which members did not fit, something
    // the read's own result does not tell.
    engine::JsonFieldDamage damage;
    bool read = engine::JsonRecord::TryFromJson(data, record, error);
    // A member of another kind ("payTotal":"lots") is no record either: nothing may change.
    if (read && !damage.Fields().empty()) {
        read = false;
        error = "the member " + damage.Fields().front() + " is of another kind";
    }
    if (!read) {
        LogManager::LogError(ZorrelDefine::OperationName(op), " reply data does not read: ", error);
        // The message still goes out, so a listener waiting on this operation learns that the
        // reply came to nothing.
        Message::Send(op);
        return;
    }
    Message::Send(op, record);
}

}  // namespace

// The callbacks hold a plain pointer to this handler, so the table must not outlive it.
// Registering again replaces the entries and does not double them.
void ZorrelHandler::RegisterMsg(std::map<OPERATION, Handler>& handlers) {
    handlers[OPERATION::START_USER_ACCOUNT] = [this](const std::string& n, const std::string& d) { OnRspLogin(n, d); };
    handlers[OPERATION::PERFORM_USER_SPREAD] = [this](const std::string& n, const std::string& d) { OnUserSpread(n, d); };
    handlers[OPERATION::USER_REPORT] = [this](const std::string& n, const std::string& d) { OnUserReport(n, d); };
}

void ZorrelHandler::OnRspLogin(const std::string&, const std::string& data) {
    Dispatch<UserAccountSettings>(OPERATION::START_USER_ACCOUNT, data);
}

void ZorrelHandler::OnUserSpread(const std::string&, const std::string& data) {
    Dispatch<ResponseSpreadInfo>(OPERATION::PERFORM_USER_SPREAD, data);
}

void ZorrelHandler::OnUserReport(const std::string&, const std::string& data) {
    // The reply carries the user's token.
    if (LogManager::Instance()->IdentifiersAllowed()) LogManager::LogWarning("OnUserReport-", data);
    else LogManager::LogWarning("OnUserReport-");
    Dispatch<ResponseUserReport>(OPERATION::USER_REPORT, data);
}

}  // namespace ThirdInnerSdk
