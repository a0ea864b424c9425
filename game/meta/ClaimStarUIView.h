#pragma once
// The popup after a won level from level 4 on: the level's stars handed over as they are, or
// multiplied by 2 to 5 after a rewarded video, the multiplier chosen where the player stops the
// swinging arrow. It leads on to the level-complete popup.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class ClaimStarUIView : public MatchBaseUIView {
public:
    engine::Ref<engine::Text> StarText, Claim2Text;
    engine::Ref<EventTriggerListener> Claim, ClaimGreen, Claim2;
    engine::Ref<engine::SceneObject> ArrowImgObj, giftBar;

    int MultipleValue = 2;
    float MinX = -420, MaxX = 420;
    float TheX = 0, TheY = 0, TheZ = 0;
    float DeltaX = 0;
    bool NeedPlay = false;
    bool NeedAddStar = false;
    int StarFrom = 0, StarTo = 0, DeltaStar = 0;
    // One claim per show: a video is on its way, or the stars of this show were handed over.
    bool WaitingVideo = false;
    bool HasClaimed = false;
    // Counts the shows, so that an answer or a delayed step of an earlier show does nothing.
    int ShowSerial = 0;

    void InitAfterShow() override;
    void UpdateView(float deltaSeconds) override;
    void DoStop() { NeedPlay = false; }

    // The multiplier under the arrow at x.
    static int MultipleAt(float x);
    // One frame of the arrow.
    void MoveArrow(float deltaSeconds);
    // The claim buttons take clicks, or none.
    void SetClaimable(bool claimable);
    void RefreshClaim2Text();

    static void InjectFields(AutoUIInjectTable<ClaimStarUIView>& t) {
        using V = ClaimStarUIView;
        t.Field("StarText", &V::StarText, AutoUIInject::Path("Panel/StarText"))
            .Field("Claim", &V::Claim, AutoUIInject::Path("Panel/Claim"))
            .Field("ClaimGreen", &V::ClaimGreen, AutoUIInject::Path("Panel/ClaimGreen"))
            .Field("Claim2", &V::Claim2, AutoUIInject::Path("Panel/Claim2"))
            .Field("Claim2Text", &V::Claim2Text, AutoUIInject::Path("Panel/Claim2/Claim2Text"))
            .Field("ArrowImgObj", &V::ArrowImgObj, AutoUIInject::Path("Panel/Scale/ArrowImgObj"))
            .Field("giftBar", &V::giftBar, AutoUIInject::Path("Panel/giftBar"));
    }
};
AUTO_UI_INJECT(ClaimStarUIView);

class ClaimStarUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    ClaimStarUIView* View() const { return dynamic_cast<ClaimStarUIView*>(GetView()); }
    void PlainClaim();
    void VideoClaim();
};
