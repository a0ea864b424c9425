/*
 * Shows a short message that rises over the screen and disappears. Awake makes the newest object
 * the shared Instance, fits the background to the screen width and hides it. ShowTips then places
 * the background, starts the tween and makes both parts visible, and the tween's end calls Hide.
 */
#include "game/services/redpacket/BubbleManager.h"

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace RedPacket {

void BubbleManager::Awake() {
    if (Instance && Instance.Get() != this) engine::Object::Destroy(Instance->GetSceneObject());
    Instance = this;
    if (tipsBG) {
        // Sizes are relative to a width of 1080: a 720-wide screen gives a scale of about 0.67.
        const float scale = static_cast<float>(engine::Screen::Width()) / 1080.0f;
        tipsBG->GetTransform()->SetLocalScale(engine::Vector3(scale, scale, scale));
    }
    Hide();
}

void BubbleManager::Hide() {
    if (tipsText) tipsText->SetEnabled(false);
    if (tipsBG) tipsBG->GetSceneObject()->SetActive(false);
}

void BubbleManager::ShowTips(const std::string& tips) {
    // Comes before the start height is written, since the earlier tween acts on the same
    // background.
    if (tipsAnim) tipsAnim.Rewind();
    if (!tipsBG || !tipsText) return;
    engine::Transform* bg = tipsBG->GetTransform();
    engine::Vector3 at = bg->LocalPosition();
    // Integer division: on a 2000-high screen the toast starts at -400 and ends at 500. Only y
    // changes; x and z are kept.
    at.y = -static_cast<float>(engine::Screen::Height() / 5);
    bg->SetLocalPosition(at);
    tipsText->SetText(tips);
    at.y = static_cast<float>(engine::Screen::Height() / 4);
    // Bound to the toast: the rise and its end die with it.
    engine::Ref<BubbleManager> self(this);
    engine::Ref<engine::Image> moved = tipsBG;
    const float end = at.y;
    tipsAnim = tween::Tweens::To<float>(
                   [moved] { return moved ? moved->GetTransform()->LocalPosition().y : 0.0f; },
                   [moved](float y) {
                       // The background can be destroyed while the tween runs, so the reference is
                       // tested at each step.
                       if (!moved) return;
                       engine::Transform* t = moved->GetTransform();
                       engine::Vector3 p = t->LocalPosition();
                       p.y = y;
                       t->SetLocalPosition(p);
                   },
                   end, 2.0f)
                   .SetTarget(this)
                   .OnComplete([self] {
                       if (self) self->Hide();
                   });
    tipsText->SetEnabled(true);
    tipsBG->GetSceneObject()->SetActive(true);
}

}  // namespace RedPacket
