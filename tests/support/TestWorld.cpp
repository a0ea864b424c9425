#include "tests/support/TestWorld.h"

#include "engine/NativeBridge.h"
#include "engine/World.h"
#include "game/core/EncryptUtil.h"
#include "game/core/ImageHelper.h"
#include "game/core/PathUtils.h"
#include "game/core/Singleton.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "platform/patch/PatchRuntime.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/NativeStandIns.h"
#include "toolkit/IntPreferences.h"
#include "toolkit/Singleton.h"

void ResetWorld() {
    // Stand-in threads first, so no answer arrives while the world is torn down.
    engine::NativeBridge::ResetForTests();
    sdk::NativeStandIns::ResetForTests();
    sdk::Haptics::ResetForTests();
    engine::World::Reset();
    SingletonSupport::ResetAllForTests();
    Halvex::SingletonSupport::ResetAllForTests();
    Halvex::IntPreferences::ResetForTests();
    ContextEntranceUtils::ResetForTests();
    GameRoot::ResetForTests();
    PathUtils::ResetForTests();
    EncryptUtil::ResetForTests();
    ContextUtils::ResetForTests();
    patch::PatchRuntime::ResetForTests();
    ImageHelper::ResetForTests();
}
