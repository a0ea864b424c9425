/*
 * Declares the three views with their mediators, and the constants that their amounts and timings
 * come from. Each view lists its widgets in InjectFields by child path, so those paths must match
 * the screen's template. The fill borrows the offer's Capacity, which keeps both screens on the
 * same limit.
 */
#pragma once
// The piggy bank's three screens. The fill after a won level from level 6 on adds 50 coins to
// the bank (at most 600) and flies five coins into the pig before the star claim; the offer
// sells the bank from 300 coins on; the payout, opened by the shop once the bank was bought,
// shows the coins that purchase paid out.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/TemplateCells.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

// The offer. It keeps no balance of its own: Refresh reads it from PlayerModel.
class PiggyBankUIView : public MatchBaseUIView {
public:
    // The fill cuts the stored balance to this, and the slider uses it as its maximum.
    static constexpr int Capacity = 600;
    // Inclusive: a bank of exactly 300 can be bought, 299 cannot.
    static constexpr int SellFrom = 300;

    // Refresh shows one of buyBtn and noBuyBtn and hides the other.
    engine::Ref<EventTriggerListener> Quit, buyBtn, noBuyBtn;
    engine::Ref<engine::Text> tipTxt, coinTxt, buyBtnTxt, noBuyBtnTxt;
    engine::Ref<engine::Slider> slider;

    void InitAfterShow() override;
    void OnHide() override;
    void Refresh();

    static void InjectFields(AutoUIInjectTable<PiggyBankUIView>& t) {
        using V = PiggyBankUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("tipTxt", &V::tipTxt, AutoUIInject::Path("Panel/TipText"))
            .Field("coinTxt", &V::coinTxt, AutoUIInject::Path("Panel/Slider/CoinText"))
            .Field("slider", &V::slider, AutoUIInject::Path("Panel/Slider"))
            .Field("buyBtn", &V::buyBtn, AutoUIInject::Path("Panel/BuyBtn"))
            .Field("buyBtnTxt", &V::buyBtnTxt, AutoUIInject::Path("Panel/BuyBtn/Text"))
            .Field("noBuyBtn", &V::noBuyBtn, AutoUIInject::Path("Panel/NoBuyBtn"))
            .Field("noBuyBtnTxt", &V::noBuyBtnTxt, AutoUIInject::Path("Panel/NoBuyBtn/Text"));
    }
};
AUTO_UI_INJECT(PiggyBankUIView);

class PiggyBankUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    PiggyBankUIView* View() const { return dynamic_cast<PiggyBankUIView*>(GetView()); }
};

// The fill. It runs by itself once shown: InitAfterShow starts the coins, and the last of them
// closes the screen.
class AddPiggyBankUIView : public UIView {
public:
    // Must equal CoinCount times CoinValue, here 5 times 10; otherwise the label would end on a
    // different amount than the one stored.
    static constexpr int FillCoins = 50;
    static constexpr int CoinCount = 5;
    static constexpr int CoinValue = 10;
    // Keep this above the 0.2 s of the pig's punch, or the punches of successive coins overlap.
    static constexpr float CoinDelaySeconds = 0.25f;
    static constexpr float JumpSeconds = 0.8f;
    static constexpr float JumpPower = 0.7f;
    static constexpr float NextStepDelaySeconds = 0.5f;

    engine::Ref<engine::SceneObject> PigObj, coinTemplate;
    engine::Ref<engine::Text> CoinText;
    // Coins fly from point0 to point1; when the bank is full they jump on to point2 instead of
    // staying in.
    engine::Ref<engine::Transform> point0, point1, point2;
    // Owns the copies of coinTemplate; a finished coin goes back through CoinDone.
    TemplateCells pool;
    // CoinFrom is the number on the label and rises with each landing. CoinTo is the uncapped
    // target: 580 gives 630, though 600 is stored.
    int CoinFrom = 0, CoinTo = 0;
    // True when the fill would go past Capacity, not when it meets it exactly.
    bool IsFull = false;
    // The coins of this show that are done; counted per show, so a cached view fills again.
    int DoneCoins = 0;
    // Rises with each show; delayed callbacks compare their copy with it and give up if it
    // differs.
    int ShowSerial = 0;
    // Wider and flatter than VecOne, so the pig looks pressed down as a coin lands.
    engine::Vector3 PigScaleVec3{1.1f, 0.9f, 1};
    engine::Vector3 VecOne{1, 1, 1};

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<AddPiggyBankUIView>& t) {
        using V = AddPiggyBankUIView;
        t.Field("PigObj", &V::PigObj, AutoUIInject::Path("Pig"))
            .Field("CoinText", &V::CoinText, AutoUIInject::Path("Pig/CoinText"))
            .Field("coinTemplate", &V::coinTemplate, AutoUIInject::Path("Coins/Coin"))
            .Field("point0", &V::point0, AutoUIInject::Path("Points/Start"))
            .Field("point1", &V::point1, AutoUIInject::Path("Points/Slot"))
            .Field("point2", &V::point2, AutoUIInject::Path("Points/Bounce"));
    }

private:
    void LaunchCoin(int i);
    // Needs a live coin, since the bounce moves its transform.
    void CoinLanded(engine::SceneObject* coin);
    // Takes null for a coin that was never made or no longer exists. Call it exactly once per
    // coin: the end is found by comparing for equality, so an extra call early on would finish the
    // show too soon.
    void CoinDone(engine::SceneObject* coin);
};
AUTO_UI_INJECT(AddPiggyBankUIView);

// Adds no button actions, as the fill moves on without a press.
class AddPiggyBankUIMediator : public UIMediator {};

// The payout. It changes no balance; it only shows PaidCoins with a short pop of coinRoot.
class GetPiggyBankUIView : public UIView {
public:
    engine::Ref<EventTriggerListener> Quit, claimBtn;
    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::SceneObject> coinRoot;
    // The coins the purchase paid out (parameter 0).
    int PaidCoins = 0;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<GetPiggyBankUIView>& t) {
        using V = GetPiggyBankUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("claimBtn", &V::claimBtn, AutoUIInject::Path("Panel/ClaimBtn"))
            .Field("coinRoot", &V::coinRoot, AutoUIInject::Path("Panel/CoinRoot"))
            .Field("coinTxt", &V::coinTxt, AutoUIInject::Path("Panel/CoinRoot/CoinText"));
    }
};
AUTO_UI_INJECT(GetPiggyBankUIView);

// Derives from UIMediator directly, as its view does from UIView, unlike the offer's pair.
class GetPiggyBankUIMediator : public UIMediator {
public:
    void OnRegister() override;

private:
    GetPiggyBankUIView* View() const { return dynamic_cast<GetPiggyBankUIView*>(GetView()); }
};
