#include "tests/support/TestWorld.h"

#include "engine/SystemInfo.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "game/core/Singleton.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"

void ResetWorld() {
    // Before the world goes: the requests' frame hook lives in it.
    engine::WebRequest::ShutdownAll();
    engine::World::Reset();
    engine::SystemInfo::Reset();
    SingletonSupport::ResetAllForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
}
