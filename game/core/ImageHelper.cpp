/*
 * Changes the look of UI images through their colour, material or sprite, and puts a blurred
 * screenshot behind a panel. Greying shares one material loader among the images and adds a
 * component that animates the change. The screenshot runs in stages: a grouped task waits for the
 * scene, hides the panel and asks for the shot, and a callback shows the panel again and fills the
 * image. These stages run later, so they hold engine references and test them again before use.
 */
#include "game/core/ImageHelper.h"

#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/core/PathUtils.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/ui/effects/ScreenBehaviourHelper.h"
#include "game/ui/effects/TextureHelper.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/effects/UIGrayTimeHelper.h"

namespace {
// Never released: every greyed image of the run shares it.
std::shared_ptr<RMaterialLoader> s_uiGreyMaterialLoader;
}  // namespace

void ImageHelper::ResetForTests() { s_uiGreyMaterialLoader.reset(); }

void ImageHelper::MakeGrey(engine::Image* image, bool isGrey, float time) {
    if (!engine::IsLive(image)) return;
    if (!isGrey) {
        image->SetMaterial(nullptr);
        SceneObjectHelper::RemoveComponent<UIGrayTimeHelper>(image->GetSceneObject());
        return;
    }
    if (s_uiGreyMaterialLoader && s_uiGreyMaterialLoader->IsCompleted()) {
        // A load that completed without a material leaves the image's material as it is and is not
        // started again.
        if (auto material = s_uiGreyMaterialLoader->Asset()) image->SetMaterial(material);
    } else {
        // The image may be destroyed while the material loads, so the callback holds a reference
        // it can test instead of the bare pointer.
        engine::Ref<engine::Image> target(image);
        s_uiGreyMaterialLoader = RMaterialLoader::Load(PathUtils::UIGreyMaterialResourcePath(),
                                                       [target](bool isOk, std::shared_ptr<engine::Material> material) {
                                                           if (isOk && target) target->SetMaterial(material);
                                                       });
    }
    // The fade starts at once and does not wait for a material that is still loading.
    if (auto* fade = SceneObjectHelper::TouchComponent<UIGrayTimeHelper>(image->GetSceneObject())) fade->Do(1, 0, time);
}

void ImageHelper::HalfBlack(engine::Image* image, bool isBlack, float power) {
    if (!engine::IsLive(image)) return;
    // A power of 0.75 gives channels of 0.25, so a higher power means a darker image.
    float v = 1 - power;
    image->color = isBlack ? engine::Color(v, v, v, 1) : engine::Color::white();
}

void ImageHelper::MakeAlpha(engine::Image* image, bool isAlpha, float alpha) {
    if (!engine::IsLive(image) || !isAlpha) return;
    // The parameter acts as transparency: 0.25 leaves an alpha of 0.75.
    image->color.a = 1 - alpha;
}

void ImageHelper::SetBlurScreenShot(engine::Image* image, engine::SceneObject* panelToHide) {
    if (!engine::IsLive(image)) return;
    image->color = engine::Color(1, 1, 1, 0);
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    if (!configs || !configs->ClientConfig || !configs->ClientConfig->ShowScreenBlur) return;
    TaskQueueManager* timers = ManagerMediator::TaskQueueManager();
    if (!timers) return;
    // Drops a request that still waits in the group, so two waiting requests cannot both take a
    // shot.
    timers->StopGroup(BlurScreenShotGroup);
    engine::Ref<engine::Image> target(image);
    engine::Ref<engine::SceneObject> panel(panelToHide);
    timers->DelayAction(
        [target, panel] {
            engine::Behaviour* root = ContextEntranceUtils::EntranceRoot();
            if (!root || !target) return;
            // The panel has to be hidden before the shot is requested, or it would appear in its
            // own background.
            SceneObjectHelper::SetActiveSilent(panel.Get(), false);
            auto* shooter = SceneObjectHelper::TouchComponent<ScreenBehaviourHelper>(root->GetSceneObject());
            if (!shooter) return;
            shooter->CalcScreenShotWithBlur([target, panel](std::shared_ptr<engine::Texture2D> texture) {
                // Showing the panel comes before the image test, so it returns even when the image
                // is gone or no sprite could be made.
                SceneObjectHelper::SetActiveSilent(panel.Get(), true);
                if (!target) return;
                if (auto sprite = TextureHelper::ToSprite(texture)) {
                    engine::RectTransform* rect = target->GetRectTransform();
                    // With the anchors at one point, the size delta set below is the full size: a
                    // width of 1920 at a scale of 0.5 gives 960 units.
                    RectTransformHelper::SetAnchor(rect, RectTransformHelper::HorizontalAnchorType::Center,
                                                   RectTransformHelper::VerticalAnchorType::Middle);
                    if (ScreenDevice* device = ManagerMediator::ScreenDevice())
                        rect->SetSizeDelta({device->CurrentResolution.x * device->UIScreenScale,
                                            device->CurrentResolution.y * device->UIScreenScale});
                    sprite->SetName("BlurScreenShot");
                    target->SetSprite(sprite);
                }
                target->color = engine::Color::white();
            });
        },
        [] { return SceneModel::Instance()->IsPreloadComplete() && !UIModel::Instance()->IsUIActive(UIDefine::Name::SceneLoading); },
        BlurScreenShotGroup);
}
