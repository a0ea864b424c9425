#include "tests/support/TestWorld.h"

#include "engine/World.h"
#include "game/core/ReflectionUtils.h"
#include "game/core/Singleton.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"
#include "toolkit/Message.h"

void ResetWorld() {
    engine::World::Reset();
    SingletonSupport::ResetAllForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
    Message::ResetForTests();
    Halvex::Message::ResetForTests();
    ReflectionUtils::ResetForTests();
}
