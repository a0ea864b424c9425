/*
 * Awake creates the Player context, whose bindings take the module's two singletons and start
 * command type.
 */
#include "game/level/models/PlayerContext.h"

void PlayerContext::MapBindings() {
    SignalMVCSContext::MapBindings<PlayerSignalManager, PlayerModel, PlayerStartCommand>(
        PlayerSignalManager::Instance(), PlayerModel::Instance());
}

void PlayerRoot::Awake() { CreateContext<PlayerContext>(); }
