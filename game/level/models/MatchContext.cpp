/*
 * Connects the Match module to the context framework. The root's Awake creates the context; the
 * context's MapBindings gives the base class the module's singletons and start command, then
 * passes on one type list that pairs a view with its mediator per entry. The list is pure
 * compile-time data, so adding a screen leaves MapBindings unchanged. Several entries, such as
 * UnlockCardUIView and AddPiggyBankUIView, have no include of their own name and are declared
 * through the other headers, so dropping an include can break an entry that looks unrelated to it.
 */
#include "game/level/models/MatchContext.h"

#include "game/level/hud/MainGameUIMediator.h"
#include "game/level/hud/MainGameUIView.h"
#include "game/meta/AppRaiseUIView.h"
#include "game/meta/BarCoin.h"
#include "game/meta/BuyItemUIView.h"
#include "game/meta/BuyPackUIView.h"
#include "game/meta/BuyPropsUIView.h"
#include "game/meta/ClaimStarUIView.h"
#include "game/meta/CoinParticalControl.h"
#include "game/meta/GetBoxUIView.h"
#include "game/meta/GetRewardUIView.h"
#include "game/meta/GuideUIView.h"
#include "game/meta/HomeUIView.h"
#include "game/meta/LevelCompleteUIView.h"
#include "game/meta/LevelFailedUIView.h"
#include "game/meta/MatchMessageBoxUIView.h"
#include "game/meta/OutOfBoxUIView.h"
#include "game/meta/PauseUIView.h"
#include "game/meta/PiggyBankUIView.h"
#include "game/meta/SettingUIView.h"
#include "game/meta/TodayRewardUIView.h"
#include "game/meta/TodayWinStreakUIView.h"
#include "game/meta/RemoteMessageUIView.h"
#include "game/meta/RemoveADUIView.h"
#include "game/meta/SelectLanguageUIView.h"
#include "game/meta/ShopUIView.h"
#include "game/meta/SpecialOfferUIView.h"
#include "game/meta/StartLevelUIView.h"

// The game screens and their mediators, in binding order. A screen joins this list, and only
// this list, when it is built.
using MatchScreens = ScreenBindings<ScreenBinding<HomeUIView, HomeUIMediator>,
                                    // The popups around a level.
                                    ScreenBinding<OutOfBoxUIView, OutOfBoxUIMediator>,
                                    ScreenBinding<LevelCompleteUIView, LevelCompleteUIMediator>,
                                    ScreenBinding<LevelFailedUIView, LevelFailedUIMediator>,
                                    ScreenBinding<PauseUIView, PauseUIMediator>,
                                    ScreenBinding<ClaimStarUIView, ClaimStarUIMediator>,
                                    ScreenBinding<UnlockCardUIView, UnlockCardUIMediator>,
                                    ScreenBinding<BuyPropsUIView, BuyPropsUIMediator>,
                                    // The shop and its offers.
                                    ScreenBinding<ShopUIView, ShopUIMediator>,
                                    ScreenBinding<SpecialOfferUIView, SpecialOfferUIMediator>,
                                    ScreenBinding<BuyPackUIView, BuyPackUIMediator>,
                                    ScreenBinding<BuyItemUIView, BuyItemUIMediator>,
                                    ScreenBinding<RemoveADUIView, RemoveADUIMediator>,
                                    ScreenBinding<PiggyBankUIView, PiggyBankUIMediator>,
                                    ScreenBinding<AddPiggyBankUIView, AddPiggyBankUIMediator>,
                                    ScreenBinding<GetPiggyBankUIView, GetPiggyBankUIMediator>,
                                    // The tutorial overlay and the booster's explanation.
                                    ScreenBinding<GuideUIView, GuideUIMediator>,
                                    ScreenBinding<MagicWandUIView, MagicWandUIMediator>,
                                    ScreenBinding<StartLevelUIView, StartLevelUIMediator>,
                                    // Home's events, chests and settings, and the meta message box.
                                    ScreenBinding<TodayRewardUIView, TodayRewardUIMediator>,
                                    ScreenBinding<TodayWinStreakUIView, TodayWinStreakUIMediator>,
                                    ScreenBinding<TrailerTodayWinStreakUIView, TrailerTodayWinStreakUIMediator>,
                                    ScreenBinding<TodayWinStreakHelpUIView, TodayWinStreakHelpUIMediator>,
                                    ScreenBinding<GetBoxUIView, GetBoxUIMediator>,
                                    ScreenBinding<GetRewardUIView, GetRewardUIMediator>,
                                    ScreenBinding<SettingUIView, SettingUIMediator>,
                                    ScreenBinding<MatchMessageBoxUIView, MatchMessageBoxUIMediator>,
                                    // The start-up's language choice, and the rating and leaderboard popups.
                                    ScreenBinding<PreloadUIView, PreloadUIMediator>,
                                    ScreenBinding<SelectLanguageUIView, SelectLanguageUIMediator>,
                                    ScreenBinding<AppRaiseUIView, AppRaiseUIMediator>,
                                    ScreenBinding<RankListUIView, RankListUIMediator>,
                                    ScreenBinding<RemoteMessageUIView, RemoteMessageUIMediator>,
                                    ScreenBinding<MainGameUIView, MainGameUIMediator>>;

// Runs in two steps: the module's own objects first, the screens second. The Match view and
// mediator bases ask the binder for MatchModel and MatchSignalManager in their Inject, so both
// bindings have to be there before a screen is injected.
void MatchContext::MapBindings() {
    // The qualifier is needed: this override hides the base's template of the same name, so an
    // unqualified call would not find it. The signal manager and model are passed as existing
    // singleton objects, in the order of the first two template arguments, while the start command
    // is given only as a type.
    SignalMVCSContext::MapBindings<MatchSignalManager, MatchModel, MatchStartCommand>(MatchSignalManager::Instance(),
                                                                                      MatchModel::Instance());
    // The braces make an argument-free value whose type carries the pairs, so the binding is
    // chosen by overload or deduction at compile time, and a view or mediator that is not declared
    // fails the build instead of the run.
    BindScreens(MatchScreens{});
}

// The context type here has to agree with the one MatchRoot names in its ContextRoot base.
void MatchRoot::Awake() { CreateContext<MatchContext>(); }
