/*
 * Stores the caller's callback, then runs a coroutine that brackets one end-of-frame screen read
 * with blur on and blur off.
 */
#include "game/ui/effects/ScreenBehaviourHelper.h"

#include "engine/Texture.h"
#include "game/core/CameraHelper.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/effects/TextureHelper.h"

void ScreenBehaviourHelper::CalcScreenShotWithBlur(TextureAction setTexture2DAction) {
    _setTexture2DAction = std::move(setTexture2DAction);
    StartRoutine(ScreenShot());
}

engine::Routine ScreenBehaviourHelper::ScreenShot() {
    CameraHelper::MakeBlur(UIModel::Instance()->UI2DCamera.Get(), true);
    co_await engine::EndOfFrame{};
    std::shared_ptr<engine::Texture2D> texture = ScreenUtils::GetScreenShot();
    CameraHelper::MakeBlur(UIModel::Instance()->UI2DCamera.Get(), false);
    // Calling a local copy keeps the running function alive even if it requests another screenshot
    // and replaces the member.
    if (auto action = _setTexture2DAction) action(texture);
}
