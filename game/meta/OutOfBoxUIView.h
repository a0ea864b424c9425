#pragma once
// The popup of a level lost for the moment (the clock ran out, or the tray is full): continue for
// coins or after a video, or give up; a first close warns that the level's stars will be lost,
// closing for good leads to level failed.
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class OutOfBoxUIView : public MatchBaseUIView {
public:
    static constexpr int ContinueCoins = 100;
    static constexpr int FreeCoins = 10;
    static constexpr float BoxHeight = 1000;

    engine::Ref<engine::Text> TitleText, InfoText, TextStar;
    engine::Ref<engine::SceneObject> AlertInfo, AddCoinFree;
    engine::Ref<EventTriggerListener> Quit, Quit2, AdContinue, CoinContinue, AddCoinFreeBtn;
    engine::Ref<engine::Image> BoxImage;

    int OutFlag = 0;  // 1: the clock ran out; 2: the tray is full
    int ClickCloseCount = 0;
    // This show already led back to the level: a second continue grants and takes nothing.
    bool HasContinued = false;
    // Counts the shows, so that a late video answer acts only on the show that asked for it.
    int ShowCount = 0;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<OutOfBoxUIView>& t) {
        using V = OutOfBoxUIView;
        t.Field("BoxImage", &V::BoxImage, AutoUIInject::Path("Panel"))
            .Field("TitleText", &V::TitleText, AutoUIInject::Path("Panel/Ribbon/TitleText"))
            .Field("InfoText", &V::InfoText, AutoUIInject::Path("Panel/InfoText"))
            .Field("TextStar", &V::TextStar, AutoUIInject::Path("Panel/Stars/TextStar"))
            .Field("AlertInfo", &V::AlertInfo, AutoUIInject::Path("Panel/AlertInfo"))
            .Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("Quit2", &V::Quit2, AutoUIInject::Path("Panel/Quit2"))
            .Field("AdContinue", &V::AdContinue, AutoUIInject::Path("Panel/AdContinue"))
            .Field("CoinContinue", &V::CoinContinue, AutoUIInject::Path("Panel/CoinContinue"))
            .Field("AddCoinFree", &V::AddCoinFree, AutoUIInject::Path("Panel/AddCoinFree"))
            .Field("AddCoinFreeBtn", &V::AddCoinFreeBtn, AutoUIInject::Path("Panel/AddCoinFree/AddCoinFreeBtn"));
    }
};
AUTO_UI_INJECT(OutOfBoxUIView);

class OutOfBoxUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    OutOfBoxUIView* View() const { return dynamic_cast<OutOfBoxUIView*>(GetView()); }
    void CloseAttempt(const char* source);
    // Back to the level: the clock gets more time or the tray tiles go back to the board.
    void Continue();
};
