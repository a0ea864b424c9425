/*
 * Marks the remote configuration as finished on the game model before sending the message about
 * it, and empties the hooks for tests.
 */
#include "game/data/remote/RemoteSeams.h"

#include "game/level/models/GameModel.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

void RemoteSeams::GotoMain() {
    GameModel::Instance()->IsLoadRemoteConfigFinish = true;
    Message::Send(MsgType::LoadRemoteConfigFinish);
}

void RemoteSeams::ResetForTests() {
    SendRemoteConfigFailedEvent = {};
    UserToken = {};
    LoadText = {};
    Record = nullptr;
}
