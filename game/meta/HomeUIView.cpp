#include "game/meta/HomeUIView.h"

#include <string>

#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/native/AllSDKManager.h"

void HomeUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    ContextEntranceUtils::SetCanShellDestory(true);
    com::velmora::ChannelSDK::AllSDKManager::InitSDK();
    if (levelText) levelText->SetText(std::to_string(PlayerModel::Instance()->Level()));
    GameSignalManager::Instance()->CommandSignalManager.Stop3DGameSignal.Dispatch();
}

void HomeUIMediator::OnRegister() {
    HomeUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    if (view->playBtn) actions[view->playBtn.Get()] = [] { MatchModel::Instance()->HomeGotoNextLevel(); };
    MatchBaseUIMediator::OnRegister();
    _registered = true;
}

void HomeUIMediator::OnRemove() {
    if (!_registered) return;
    _registered = false;
    MatchBaseUIMediator::OnRemove();
}
