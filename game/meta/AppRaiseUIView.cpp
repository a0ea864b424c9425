/*
 * Runs two popups, a rating prompt and a leaderboard panel. Each view fills in its texts once
 * shown, and its mediator maps the view's buttons to actions that close the popup; the rate action
 * also opens the store page. The mediators do nothing if their view has another type.
 */
#include "game/meta/AppRaiseUIView.h"

#include <cstdlib>

#include "engine/Application.h"
#include "game/frame/log/LogManager.h"
#include "game/meta/MetaScreens.h"
#include "game/services/analytics/SpriteManager.h"

// --- AppRaise ---

std::string AppRaiseUIView::StorePageUrl() {
    // An unset or an empty variable falls back to the default address. The identifier is appended
    // either way, so the setting must not carry a query of its own.
    const char* value = std::getenv(StoreUrlSetting);
    const std::string details = value && *value ? std::string(value) : std::string(DefaultStoreUrl);
    return details + "?id=" + engine::Application::Identifier();
}

void AppRaiseUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::RateTitle},
                                  {"Panel/Info", LanguageId::RateInfo},
                                  {"Panel/rateBtn/Text", LanguageId::RateNow},
                                  {"Panel/laterBtn/Text", LanguageId::RateLater}});
    SpriteManager::GetSingleton()->SendNormalEvent("Rate_Show", "auto");
}

void AppRaiseUIMediator::OnRegister() {
    AppRaiseUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->rateBtn.Get()] = [] {
        const std::string url = AppRaiseUIView::StorePageUrl();
        LogManager::Log("AppRaise rate : ", url);
        engine::Application::OpenURL(url);
        MetaScreens::Close(UIDefine::Name::AppRaise);
        SpriteManager::GetSingleton()->SendNormalEvent("Rate_Yes", "rateButton");
    };
    actions[view->laterBtn.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::AppRaise);
        SpriteManager::GetSingleton()->SendNormalEvent("Rate_Later", "laterButton");
    };
    // Buttons that were not found share the null key; dropping it before the base registration
    // leaves only real buttons.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}

// --- RankList ---

void RankListUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::RankListTitle}});
}

// Follows the same order as the rating prompt: listen, fill the map, drop the null key, then
// register the base.
void RankListUIMediator::OnRegister() {
    RankListUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] {
        MetaScreens::PlaySound(AudioId::Close);
        MetaScreens::Close(UIDefine::Name::RankList);
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
