#include "game/frame/context/GameContext.h"

#include <exception>

#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

void GameContext::MapBindings() {
    SignalMVCSContext::MapBindings<GameSignalManager, GameModel, GameStartCommand>(GameSignalManager::Instance(),
                                                                                  GameModel::Instance());
    GetCommandBinder().Bind(GameSignalManager::Instance()->ServiceSignalManager.SendCGMessageSignal).To<SendCGMessageCommand>();
}

void GameStartCommand::Execute() { ContextEntranceUtils::StaticStartRoutine(InitContextAsync(_binder), "InitContextAsync"); }

void GameStartCommand::GotoMain() {
    GameModel::Instance()->IsLoadRemoteConfigFinish = true;
    Message::Send(MsgType::LoadRemoteConfigFinish);
}

engine::Routine GameStartCommand::InitContextAsync(context::InjectionBinder* binder) {
    co_await engine::NextFrame{};
    if (binder) {
        binder->Bind<::CommonManager>().ToValue(::CommonManager::Instance()).ToSingleton().CrossContext();
        binder->Bind<::ClientSDKManager>().ToValue(::ClientSDKManager::Instance()).ToSingleton().CrossContext();
    }
    co_await engine::NextFrame{};
    for (IModelSingleton* model : ContextUtils::AllModelSingletons()) {
        try {
            model->Init();
            model->OnLoadData();
        } catch (const std::exception& e) {
            LogManager::LogException(e);
        }
    }
    if (GameRoot* root = GameRoot::Instance())
        root->UpdateEvent += engine::Event<float>::Handler(&ContextUtils::TickModel);
    co_await InitLoginAsync();
}

engine::Routine GameStartCommand::InitLoginAsync() {
    LogManager::Log("InitLoginAsync");
    GameRecord* record = ManagerMediator::GameRecord();
    std::shared_ptr<SystemSetting> system = record ? record->System() : nullptr;
    if (system && system->IsUploadLogFiles) LogManager::LogDataInfo(LogManager::DaDianDefine::InitAfterHotUpdate_1);
    LogManager::Log("InitLoginAsync::UploadLogFiles end");
    co_await engine::NextFrame{};
    GameRemoteConfigManager::Instance()->Init(&GameStartCommand::GotoMain);
}
