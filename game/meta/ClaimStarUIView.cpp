/*
 * Runs the star claim from show to next popup. InitAfterShow resets the state and starts the
 * arrow, UpdateView moves it each frame, and the mediator's two claim paths stop it and hand over
 * the stars. PlainClaim goes on to the next popup at once; VideoClaim waits for the video's
 * answer, then lets UpdateView count the number up before the same step. HasClaimed and
 * WaitingVideo keep the two paths apart, and ShowSerial ties late callbacks to the show that
 * started them.
 */
#include "game/meta/ClaimStarUIView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

constexpr float kArrowSpeed = 1000;
constexpr int kCountUpFrames = 30;
constexpr float kNextStepDelaySeconds = 0.5f;

void NextStep() {
    MetaScreens::Close(UIDefine::Name::ClaimStar);
    MetaScreens::Open(UIDefine::Name::LevelComplete);
}

}  // namespace

// The bands mirror around the centre and their outer edges are exclusive: x = -59 gives 5, x = 60
// gives 4, and from 300 outwards, including both turning points at 420, it is 2.
int ClaimStarUIView::MultipleAt(float x) {
    const float d = std::fabs(x);
    if (d < 60) return 5;
    if (d < 180) return 4;
    if (d < 300) return 3;
    return 2;
}

void ClaimStarUIView::RefreshClaim2Text() {
    if (Claim2Text) Claim2Text->SetText(LanguageManager::GetText(LanguageId::Claim) + " x" + std::to_string(MultipleValue));
}

void ClaimStarUIView::SetClaimable(bool claimable) {
    for (const auto& button : {Claim, ClaimGreen, Claim2}) MetaScreens::SetInteractable(button, claimable);
}

void ClaimStarUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::StarsEarnedTitle},
                                  {"Panel/Claim/Text", LanguageId::Claim},
                                  {"Panel/ClaimGreen/Text", LanguageId::Claim},
                                  {"Panel/giftBar/Root/Title", LanguageId::SPECIAL_OFFER}});
    GameModel* game = GameModel::Instance();
    ++ShowSerial;
    WaitingVideo = false;
    HasClaimed = false;
    NeedAddStar = false;
    SetClaimable(true);
    if (StarText) StarText->SetText(std::to_string(game->StarCount));
    // Matches the arrow's start at MinX, where MultipleAt also gives 2, so the button text is
    // right before the first move.
    MultipleValue = 2;
    if (ArrowImgObj) {
        const engine::Vector3 p = ArrowImgObj->GetTransform()->LocalPosition();
        TheY = p.y;
        TheZ = p.z;
    }
    DeltaX = kArrowSpeed;
    TheX = MinX;
    if (ArrowImgObj) ArrowImgObj->GetTransform()->SetLocalPosition({MinX, TheY, TheZ});
    RefreshClaim2Text();
    NeedPlay = true;
    MetaScreens::PlaySound(AudioId::Correct);
    const bool video = game->IsVideoReady();
    MetaScreens::SetShown(Claim, video);
    MetaScreens::SetShown(ClaimGreen, !video);
    // Kept out on one platform only; elsewhere the bar decides itself whether it shows.
    if (game->IsIOSVersion()) MetaScreens::SetShown(giftBar, false);
}

void ClaimStarUIView::MoveArrow(float deltaSeconds) {
    // The arrow speeds up with the multiplier it is on: 1000 units a second at x2, 2500 at x5, so
    // the best band is the hardest to hit.
    TheX += DeltaX * deltaSeconds * static_cast<float>(MultipleValue) * 0.5f;
    if (TheX < MinX || TheX > MaxX) {
        const float old = DeltaX;
        DeltaX = -DeltaX;
        // Takes the step back so that the arrow stays within range: at 415 a step of 16 would
        // reach 431, so it returns to 415 and heads left next frame.
        TheX -= deltaSeconds * old;
    }
    if (ArrowImgObj) ArrowImgObj->GetTransform()->SetLocalPosition({TheX, TheY, TheZ});
    const int multiple = MultipleAt(TheX);
    if (multiple != MultipleValue) {
        MultipleValue = multiple;
        RefreshClaim2Text();
    }
}

void ClaimStarUIView::UpdateView(float deltaSeconds) {
    MatchBaseUIView::UpdateView(deltaSeconds);
    if (NeedAddStar) {
        if (StarFrom < StarTo) {
            StarFrom = std::min(StarFrom + DeltaStar, StarTo);
            if (StarText) StarText->SetText(std::to_string(StarFrom));
        }
        if (StarFrom >= StarTo) {
            // Cleared before the delay is queued, so later frames don't queue NextStep again.
            NeedAddStar = false;
            engine::Ref<ClaimStarUIView> self(this);
            const int serial = ShowSerial;
            if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager())
                tasks->DelayAction([self, serial] {
                    if (self && self->IsActive && self->ShowSerial == serial) NextStep();
                }, kNextStepDelaySeconds);
        }
    }
    if (NeedPlay) MoveArrow(deltaSeconds);
}

void ClaimStarUIMediator::PlainClaim() {
    ClaimStarUIView* view = View();
    if (!view || view->HasClaimed || view->WaitingVideo) return;
    view->HasClaimed = true;
    view->NeedPlay = false;
    view->SetClaimable(false);
    PlayerModel* player = PlayerModel::Instance();
    const int stars = GameModel::Instance()->StarCount;
    player->ChangeItemCnt(GameItem::Star, stars, true);
    SpriteManager::GetSingleton()->SendGetStarEvent(stars, player->Star(), 1, "levelUp");
    NextStep();
}

void ClaimStarUIMediator::VideoClaim() {
    ClaimStarUIView* view = View();
    if (!view || view->HasClaimed || view->WaitingVideo) return;
    // Stopping the arrow freezes MultipleValue, which the reward reads only when the video has
    // finished.
    view->NeedPlay = false;
    view->WaitingVideo = true;
    view->SetClaimable(false);
    engine::Ref<ClaimStarUIView> self(view);
    const int serial = view->ShowSerial;
    // An answer for a show that is over, or for stars already handed over, grants nothing.
    auto current = [self, serial] { return self && self->IsActive && self->ShowSerial == serial && !self->HasClaimed; };
    GameModel::Instance()->PlayRewardVideo(
        [self, current] {
            if (!current()) return;
            ClaimStarUIView* v = self.Get();
            v->WaitingVideo = false;
            v->HasClaimed = true;
            PlayerModel* player = PlayerModel::Instance();
            const int stars = GameModel::Instance()->StarCount;
            v->StarFrom = stars;
            // With 50 stars at x3, StarTo is 150 and the step 100 / 30 = 3, so the count-up takes
            // 34 frames, the last one capped at 150.
            v->StarTo = stars * v->MultipleValue;
            // Fewer than 30 stars to add would make a step of 0: the count-up still ends.
            v->DeltaStar = std::max(1, (v->StarTo - stars) / kCountUpFrames);
            // The whole total is granted here; the count-up in UpdateView only changes the text,
            // so closing early loses no stars.
            player->ChangeItemCnt(GameItem::Star, v->StarTo, true);
            SpriteManager::GetSingleton()->SendGetStarEvent(v->StarTo, player->Star(), v->MultipleValue, "levelUp");
            v->NeedAddStar = true;
            MetaScreens::PlaySound(AudioId::LevelUp);
        },
        [self, current] {
            if (!current()) return;
            // Reopens both ways to claim within the same show; the arrow swings on from where it
            // stopped.
            self->WaitingVideo = false;
            self->SetClaimable(true);
            self->NeedPlay = true;
        },
        "randomStar");
}

void ClaimStarUIMediator::OnRegister() {
    ClaimStarUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Claim.Get()] = [this] { PlainClaim(); };
    actions[view->ClaimGreen.Get()] = [this] { PlainClaim(); };
    actions[view->Claim2.Get()] = [this] { VideoClaim(); };
    // A button missing from the layout would be stored under a null key; its entry is dropped
    // here.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
