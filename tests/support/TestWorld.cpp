#include "tests/support/TestWorld.h"

#include "engine/World.h"
#include "game/core/Singleton.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"

void ResetWorld() {
    engine::World::Reset();
    SingletonSupport::ResetAllForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
    SystemTimeManager::ResetForTests();
    CountDownTimeManager::TimeCalc::ResetForTests();
}
