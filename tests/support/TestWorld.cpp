#include "tests/support/TestWorld.h"

#include "engine/World.h"
#include "game/core/EncryptUtil.h"
#include "game/core/PathUtils.h"
#include "game/core/Singleton.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "platform/patch/PatchRuntime.h"

void ResetWorld() {
    engine::World::Reset();
    SingletonSupport::ResetAllForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
    PathUtils::ResetForTests();
    EncryptUtil::ResetForTests();
    ContextUtils::ResetForTests();
    patch::PatchRuntime::ResetForTests();
}
