/*
 * Turns a click into a haptic pulse, an analytics event picked by uiName and then the opening of
 * that screen; a name without a case of its own opens with no event.
 */
#include "game/meta/ButtonOpenUI.h"

#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/native/GameGPManager.h"
#include "toolkit/VibrationHelper.h"

namespace {

constexpr int kLightImpactHaptic = 4;

}  // namespace

void ButtonOpenUI::Start() {
    if (!btn) btn = EventTriggerListener::Get(GetSceneObject());
    if (!btn) return;
    // The handler tests this Ref before use, so a click that comes when the component is gone does
    // nothing.
    engine::Ref<ButtonOpenUI> self(this);
    btn->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
        this, [self](engine::SceneObject*, engine::PointerEventData&) {
            if (self) self->OnClick();
        }));
}

void ButtonOpenUI::OnClick() {
    if (auto* vibration = Halvex::VibrationHelper::Instance()) vibration->Haptic(kLightImpactHaptic);
    SpriteManager* events = SpriteManager::GetSingleton();
    switch (uiName) {
        case UIDefine::Name::RankList:
            // This case returns instead of breaking, so MetaScreens::Open is not reached for the
            // leaderboard.
            events->SendNormalEvent("Achievement_Show", "archButton");
            com::velmora::ChannelSDK::GameGPManager::Instance()->OpenLeaderboard();
            return;
        case UIDefine::Name::SpecialOffer: events->SendBuyClickEvent("specialOfferOpen"); break;
        case UIDefine::Name::PiggyBank: events->SendBuyClickEvent("vl_piggyBank"); break;
        case UIDefine::Name::Shop: events->SendBuyClickEvent(ShopSource); break;
        default: break;
    }
    MetaScreens::Open(uiName);
}
