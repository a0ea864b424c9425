#pragma once
// The game's typed signals: a plain event bus between the board, the level screen, Home, the
// popups and the models. Whoever has news dispatches; whoever cares adds a listener and removes
// it when it goes away.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/core/Singleton.h"
#include "game/frame/context/SendCGMessageCommand.h"
#include "game/level/models/ChestType.h"
#include "game/level/models/GameItem.h"
#include "platform/context/Signal.h"

class MahjongControl;
class TableTemplateShop;

class GameSignalManager : public Singleton<GameSignalManager> {
public:
    class CommandManager {
    public:
        context::Signal<int> Start3DGameSignal;                     // level
        context::Signal<> PreInit3DGameSignal;
        context::Signal<int> StartDeskTop3DGameSignal;              // level
        context::Signal<> StartPlayEndSignal;
        context::Signal<> Stop3DGameSignal;
        context::Signal<> Pause3DGameSignal;
        context::Signal<MahjongControl*, bool> PickOneModelSignal;  // tile, picked by hint
        context::Signal<engine::Vector3> DeleteOnePairSignal;       // where the triple met
        context::Signal<int> GameContinueSignal;  // 1 after the clock ran out, 2 after a full tray, 3 plain resume
        context::Signal<ChestType> ChestTypeSignal;
        context::Signal<engine::Transform*> GameHintSignal;         // the pressed button
        context::Signal<engine::Transform*> GameUndoSignal;
        context::Signal<int> GamePickedChangeSignal;                // tiles in the tray
        context::Signal<engine::Transform*> GameShuffleSignal;
        context::Signal<bool, const std::vector<int>&> ShowUnlockMahjongSignal;  // show, face ids
        // Target, particle count, called at the end, the item.
        context::Signal<engine::Transform*, int, std::function<void()>, GameItem> ShowCoinEffectSignal;
        context::Signal<bool> PopupWindow;                          // true on open, false on close
        context::Signal<> ShowRemoteMessage;
        context::Signal<bool> ResetHomeUI;
        context::Signal<> Finish3DGameSignal;
        context::Signal<> AutoHintSignal;
        context::Signal<> SaveDeskTopSignal;
        context::Signal<int, std::int64_t> HeartTickEvent;  // hearts (10000 while infinite), seconds left
        context::Signal<> UseMagicWand;
        context::Signal<TableTemplateShop*, bool, bool> StoreCallBackSignal;  // shop row, ok, shown by a tap
    };

    class ViewManager {};

    class ServiceManager {
    public:
        context::Signal<const SendCGMessageCommand::CommandParam&> SendCGMessageSignal;
    };

    CommandManager CommandSignalManager;
    ViewManager ViewSignalManager;
    ServiceManager ServiceSignalManager;
};
