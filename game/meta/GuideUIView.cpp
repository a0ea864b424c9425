/*
 * Runs three popups: the tutorial overlay, the unlock card and the magic-wand explanation. For the
 * overlay, InitAfterShow stores the target and its screen point, and Layout then picks by type
 * which parts show and where. The masks are four rectangles laid around the target, which leaves a
 * hole over it. The unlock card sends ShowUnlockMahjongSignal with true on show and with false
 * when its button closes it, while the magic-wand popup only sets its texts and closes.
 */
#include "game/meta/GuideUIView.h"

#include <vector>

#include "engine/Canvas.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/ui/screens/UIModel.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// Null for a missing object as well as for one whose transform is not a RectTransform, so callers
// need a single check.
engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& o) {
    return o ? dynamic_cast<engine::RectTransform*>(o->GetTransform()) : nullptr;
}

void Place(const engine::Ref<engine::SceneObject>& o, engine::Vector2 size, engine::Vector2 at) {
    if (engine::RectTransform* rect = RectOf(o)) {
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
    }
}

// A negative x scale flips the picture around its own pivot without moving it.
void Mirror(const engine::Ref<engine::SceneObject>& o, bool mirrored) {
    if (o) o->GetTransform()->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
}

constexpr float kInfoBoxAbove = 250;
constexpr float kInfoArrowShift = 50;
constexpr float kOnlyTextBoxY = 600;

}  // namespace

// --- guide ---

void GuideUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    Id = ShowParams.GetParam<GuideID>(0, GuideID::Null);
    Type = ShowParams.GetParam<GuideType>(1, GuideType::Null);
    GuideInfo = ShowParams.GetParam<std::string>(2, "");
    AimObject = ShowParams.GetParam<engine::SceneObject*>(3, nullptr);
    // Cleared first, because a view shown again without a target would otherwise keep the last
    // one's rectangle.
    AimTrans = nullptr;
    if (AimObject) {
        AimTrans = dynamic_cast<engine::RectTransform*>(AimObject->GetTransform());
        // The target is kept as a screen point, which AimLocalPoint later converts into the
        // container's own coordinates.
        AimPos = engine::RectTransformUtility::WorldToScreenPoint(UIModel::Instance()->UI2DCamera.Get(),
                                                                  AimObject->GetTransform()->Position());
    }
    if (GuideContainer)
        if (auto* group = GuideContainer->GetComponent<engine::CanvasGroup>()) group->interactable = false;
    // A popup's opening stops the screen under it from taking taps; the target's screen must go
    // on taking them, so that the tap through the hole reaches the target.
    if (AimObject)
        if (auto* screen = AimObject->GetComponentInParent<UIView>(); screen && screen != this) screen->SetIsBlocksRaycasts(true);
    Layout();
    SpriteManager::GetSingleton()->SendGuideEvent("Guide_Show", Id);
}

// Goes from screen to container space with the same camera that produced AimPos; another camera
// would shift the hand and the hole.
bool GuideUIView::AimLocalPoint(engine::Vector2& point) const {
    engine::RectTransform* container = RectOf(GuideContainer);
    if (!container) return false;
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(container, AimPos,
                                                                            UIModel::Instance()->UI2DCamera.Get(), point);
}

void GuideUIView::Layout() {
    // The two types that leave the rest of the screen uncovered; the others get all four masks.
    const bool masks = Type != GuideType::OnlyHand && Type != GuideType::OnlyText;
    for (const auto& mask : {TopMask, LeftMask, RightMask, BottomMask}) MetaScreens::SetShown(mask, masks);
    engine::Vector2 p;
    switch (Type) {
        case GuideType::OnlyHand:
            MetaScreens::SetShown(GuideInfoBox, false);
            MetaScreens::SetShown(Hand, true);
            // Without a target, or when its point cannot be converted, the hand is shown but keeps
            // its place.
            if (AimObject && AimLocalPoint(p)) PlaceHand(p);
            break;
        case GuideType::OnlyText:
            MetaScreens::SetShown(GuideInfoBox, true);
            if (engine::RectTransform* box = RectOf(GuideInfoBox)) box->SetAnchoredPosition({0, kOnlyTextBoxY});
            if (GuideInfoText) GuideInfoText->SetText(GuideInfo);
            MetaScreens::SetShown(Hand, false);
            break;
        case GuideType::LeftBottomTextHand:
        case GuideType::RightBottomTextHand:
            MetaScreens::SetShown(GuideInfoBox, true);
            MetaScreens::SetShown(Hand, true);
            if (AimObject && AimLocalPoint(p)) PlaceMasks(p);
            break;
        default:
            break;
    }
}

void GuideUIView::PlaceHand(engine::Vector2 p) {
    if (engine::RectTransform* hand = RectOf(Hand)) hand->SetAnchoredPosition(p);
    // Right of the container's centre the hand is flipped; at exactly 0 it is not.
    Mirror(Hand, p.x > 0);
}

void GuideUIView::PlaceMasks(engine::Vector2 p) {
    if (engine::RectTransform* box = RectOf(GuideInfoBox)) box->SetAnchoredPosition({0, p.y + kInfoBoxAbove});
    if (GuideInfoText) GuideInfoText->SetText(GuideInfo);
    if (GuideInfoArrow) {
        engine::Transform* arrow = GuideInfoArrow->GetTransform();
        // The arrow sits 50 units to the right of the target for the left type and 50 to the left
        // for the right one, and keeps its height.
        const float x = Type == GuideType::LeftBottomTextHand ? p.x + kInfoArrowShift : p.x - kInfoArrowShift;
        arrow->SetLocalPosition({x, arrow->LocalPosition().y, 0});
    }
    PlaceHand(p);
    Mirror(GuideInfoArrow, p.x > 0);

    // Needs no null check: Layout calls this only after AimLocalPoint succeeded, and that fails
    // without the container's rectangle.
    engine::RectTransform* container = RectOf(GuideContainer);
    const engine::Rect area = container->GetRect();
    const float w = area.width, h = area.height, hw = w / 2, hh = h / 2;
    // A target without a RectTransform gives a hole of zero size, so the masks meet at its point.
    const engine::Rect target = AimTrans ? AimTrans->GetRect() : engine::Rect{};
    const float tw = target.width, th = target.height;
    // The sums take p as the target's centre and the container's centre as the origin. In a 1000 x
    // 2000 container with a 200 x 100 target at (100, 300), the top mask is 650 high at y 675, the
    // left one 500 wide at x -250, the right one 300 wide at x 350 and the bottom one 1250 high at
    // y -375. The hole spans x 0 to 200 and y 250 to 350.
    const float c = hh - p.y - th / 2;
    Place(TopMask, {w, c}, {0, hh - c / 2});
    const float d = hw + p.x - tw / 2;
    Place(LeftMask, {d, th}, {d / 2 - hw, p.y});
    const float r = hw - p.x - tw / 2;
    Place(RightMask, {r, th}, {hw - r / 2, p.y});
    const float b = hh + p.y - th / 2;
    Place(BottomMask, {w, b}, {0, b / 2 - hh});
}

// --- unlock card ---

void UnlockCardUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::NewTilesTitle}, {"Panel/Claim/Text", LanguageId::Claim}});
    // The unlocked ids come as a fixed array of four, copied into a vector because the signal
    // carries one.
    const std::array<int, 4> ids = GameModel::Instance()->GetUnlockIDs();
    Signals().ShowUnlockMahjongSignal.Dispatch(true, std::vector<int>(ids.begin(), ids.end()));
    MetaScreens::PlaySound(AudioId::PassLevel);
    SpriteManager::GetSingleton()->SendUnlockPackEvent();
}

void UnlockCardUIMediator::OnRegister() {
    UnlockCardUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Claim.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::UnlockCard);
        // Ends what the show began: the same signal with false and no ids.
        Signals().ShowUnlockMahjongSignal.Dispatch(false, {});
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}

// --- magic wand ---

void MagicWandUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::MagicWandTitle}, {"Panel/Info", LanguageId::MagicWandInfo}});
}

void MagicWandUIMediator::OnRegister() {
    MagicWandUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::MagicWand); };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
