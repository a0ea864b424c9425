#include "game/ui/effects/ScreenBehaviourHelper.h"

#include "engine/Texture.h"
#include "game/core/CameraHelper.h"
#include "game/core/RectTransformHelper.h"
#include "game/ui/effects/TextureHelper.h"

void ScreenBehaviourHelper::CalcScreenShotWithBlur(TextureAction setTexture2DAction) {
    _setTexture2DAction = std::move(setTexture2DAction);
    StartRoutine(ScreenShot());
}

engine::Routine ScreenBehaviourHelper::ScreenShot() {
    CameraHelper::MakeBlur(RectTransformHelper::UI2DCamera(), true);
    co_await engine::EndOfFrame{};
    std::shared_ptr<engine::Texture2D> texture = ScreenUtils::GetScreenShot();
    CameraHelper::MakeBlur(RectTransformHelper::UI2DCamera(), false);
    if (auto action = _setTexture2DAction) action(texture);
}
