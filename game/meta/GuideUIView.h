#pragma once
// Three small popups: the tutorial overlay that darkens the screen around one target and points
// a hand at it (closed by the player model when the step is done), the card that announces the
// tile faces a new level unlocks, and the explanation of the magic-wand booster.
#include <string>

#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Vector.h"
#include "game/level/models/GuideID.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class GuideUIView : public MatchBaseUIView {
public:
    engine::Ref<engine::SceneObject> GuideContainer, TopMask, LeftMask, RightMask, BottomMask;
    engine::Ref<engine::SceneObject> GuideInfoBox, GuideInfoArrow, Hand;
    engine::Ref<engine::Text> GuideInfoText;

    GuideID Id = GuideID::Null;
    GuideType Type = GuideType::Null;
    std::string GuideInfo;
    // The target may go away while the overlay shows: nothing more is placed then.
    engine::Ref<engine::SceneObject> AimObject;
    engine::Ref<engine::RectTransform> AimTrans;
    engine::Vector2 AimPos;
    engine::Vector3 vbig{1.2f, 1.2f, 1.2f}, vsmall{1, 1, 1};

    void InitAfterShow() override;
    // The masks, box and hand for the type and the target's place.
    void Layout();

    static void InjectFields(AutoUIInjectTable<GuideUIView>& t) {
        using V = GuideUIView;
        t.Field("GuideContainer", &V::GuideContainer, AutoUIInject::Path("GuideContainer"))
            .Field("TopMask", &V::TopMask, AutoUIInject::Path("GuideContainer/TopMask"))
            .Field("LeftMask", &V::LeftMask, AutoUIInject::Path("GuideContainer/LeftMask"))
            .Field("RightMask", &V::RightMask, AutoUIInject::Path("GuideContainer/RightMask"))
            .Field("BottomMask", &V::BottomMask, AutoUIInject::Path("GuideContainer/BottomMask"))
            .Field("GuideInfoBox", &V::GuideInfoBox, AutoUIInject::Path("GuideContainer/GuideInfoBox"))
            .Field("GuideInfoText", &V::GuideInfoText, AutoUIInject::Path("GuideContainer/GuideInfoBox/GuideInfoText"))
            .Field("GuideInfoArrow", &V::GuideInfoArrow, AutoUIInject::Path("GuideContainer/GuideInfoBox/GuideInfoArrow"))
            .Field("Hand", &V::Hand, AutoUIInject::Path("GuideContainer/Hand"));
    }

private:
    // The target's point inside the container; false when it cannot be had.
    bool AimLocalPoint(engine::Vector2& point) const;
    void PlaceHand(engine::Vector2 point);
    void PlaceMasks(engine::Vector2 point);
};
AUTO_UI_INJECT(GuideUIView);

// The overlay has no buttons: the step that opened it closes it.
class GuideUIMediator : public MatchBaseUIMediator {};

class UnlockCardUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Claim;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<UnlockCardUIView>& t) {
        t.Field("Claim", &UnlockCardUIView::Claim, AutoUIInject::Path("Panel/Claim"));
    }
};
AUTO_UI_INJECT(UnlockCardUIView);

class UnlockCardUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    UnlockCardUIView* View() const { return dynamic_cast<UnlockCardUIView*>(GetView()); }
};

class MagicWandUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<MagicWandUIView>& t) {
        t.Field("Quit", &MagicWandUIView::Quit, AutoUIInject::Path("Panel/Quit"));
    }
};
AUTO_UI_INJECT(MagicWandUIView);

class MagicWandUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    MagicWandUIView* View() const { return dynamic_cast<MagicWandUIView*>(GetView()); }
};
