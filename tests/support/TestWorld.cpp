#include "tests/support/TestWorld.h"

#include "engine/Material.h"
#include "engine/NativeBridge.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/loaders/RAssetBundleLoader.h"
#include "game/assets/loaders/RDebuggerObjectTool.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/core/EncryptUtil.h"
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
    AbstractResourceLoader::ResetForTests();
    RSpriteLoader::SpriteRowOf = nullptr;
    RDebuggerObjectTool::ResetForTests();
    RAssetBundleLoader::NewAssetBundleLoaderEvent.Clear();
    RAssetBundleLoader::AssetBundlerLoaderErrorEvent.Clear();
    // Kept templates hold objects of the old world; they go with it.
    engine::Resources::ResetForTests();
    engine::Shader::ResetForTests();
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
}
