#pragma once
// The rating prompt, opened by name only: the rate button hands the game's store page to the
// system, the later button just closes. And the leaderboard popup, an empty panel with a close
// button that no code opens (the leaderboard buttons open the games service's board instead).
#include <string>

#include "engine/Object.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class AppRaiseUIView : public MatchBaseUIView {
public:
    // The store's app-details address; the page of this game adds "?id=" and the package id.
    static constexpr const char* StoreUrlSetting = "TILEGAME_STORE_DETAILS_URL";
    static constexpr const char* DefaultStoreUrl = "https://store.tilegame.invalid/apps/details";

    engine::Ref<EventTriggerListener> laterBtn, rateBtn;

    void InitAfterShow() override;
    static std::string StorePageUrl();

    static void InjectFields(AutoUIInjectTable<AppRaiseUIView>& t) {
        t.Field("laterBtn", &AppRaiseUIView::laterBtn, AutoUIInject::Path("Panel/laterBtn"))
            .Field("rateBtn", &AppRaiseUIView::rateBtn, AutoUIInject::Path("Panel/rateBtn"));
    }
};
AUTO_UI_INJECT(AppRaiseUIView);

class AppRaiseUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    AppRaiseUIView* View() const { return dynamic_cast<AppRaiseUIView*>(GetView()); }
};

class RankListUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<RankListUIView>& t) {
        t.Field("Quit", &RankListUIView::Quit, AutoUIInject::Path("Panel/Quit"));
    }
};
AUTO_UI_INJECT(RankListUIView);

class RankListUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    RankListUIView* View() const { return dynamic_cast<RankListUIView*>(GetView()); }
};
