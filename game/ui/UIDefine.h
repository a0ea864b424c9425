#pragma once
// The screens and popups of the game. Each screen has one member of Name (its text key
// everywhere), one view class named after it with "UIView" appended, and the module context
// that binds that view to its mediator. View classes register themselves with the engine's
// component factory under their class name, so the screen manager adds a view by name; the
// table below names the 40 screens that have one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/TypeName.h"
#include "game/core/EnumRegistry.h"

namespace context {
class Context;
}
namespace engine {
struct ComponentType;
class SceneObject;
}  // namespace engine

class UIDefine {
public:
    enum class Name : std::int32_t {
        Home = 0, GetBox = 1, Setting = 2, AppRaise = 3, Shop = 4, SpecialOffer = 5, BuyItem = 6, BuyPack = 7,
        RankList = 8, RemoveAD = 9, PiggyBank = 10, GetPiggyBank = 11, GetReward = 12, TodayReward = 13,
        MainGame = 14, OutOfBox = 15, LevelComplete = 16, LevelFailed = 17, Pause = 18, AddPiggyBank = 19,
        ClaimStar = 20, UnlockCard = 21, SelectLanguage = 22, Preload = 23, MatchMessageBox = 24, Guide = 25,
        BuyProps = 26, RemoteMessage = 27, BeginnerGuide = 28, CreateHuman = 29, HallMain = 30,
        LanguageSwitch = 31, Login = 32, LoginChooseServer = 33, MessageBox = 34, MessageBox1 = 35,
        MessageBox2 = 36, MessageTextBox = 37, MessageBoxBuy = 38, MessageBoxConnection = 39, SceneLoading = 40,
        StartLevel = 41, MagicWand = 42, TodayWinStreak = 43, TrailerTodayWinStreak = 44,
        TodayWinStreakHelp = 45, EditorBuilder = 46,
        PresentationDemo = 47,
    };

    enum class OpenType : std::int32_t { FullScreen = 0, PopUp = 1 };

    // A screen's view class and the module context that bound it (none until one does).
    class ViewDefine {
    public:
        ViewDefine() = default;
        explicit ViewDefine(std::string viewClass) : ViewClass(std::move(viewClass)) {}
        ViewDefine(std::string viewClass, context::Context* context);

        std::string ViewClass;
        // The view class as the component factory knows it; null while no such class is linked in.
        const engine::ComponentType* ViewType() const;
        // Null when no context bound the view, or the context is gone.
        context::Context* Context() const;
        // The scene object of that context's view, under which the screen's canvas copy is made.
        engine::SceneObject* ContextObject() const;

    private:
        context::Context* _context = nullptr;
        std::weak_ptr<const void> _contextLife;
    };

    // Screen -> (view class, context). Built on first use with every screen that has a view.
    static std::map<Name, ViewDefine>& NameDefineDict();
    // View class -> screen, built on first use from NameDefineDict in its order.
    static const std::map<std::string, Name>& TypeNameDict();

    // The screen of a view class; none for a class that is no screen's view.
    static std::optional<Name> NameOfView(const std::string& viewClass);
    template <class TView>
    static std::optional<Name> NameOfView() {
        return NameOfView(engine::SimpleTypeName<TView>());
    }
    // Whether the screen can be opened: its view class is linked in and a live context bound it.
    static bool IsBuilt(Name name);
    // The view class named after a screen ("Home" -> "HomeUIView").
    static std::string ViewClassOf(Name name);

    // A module context records itself for the screen of the view class it binds; false (and
    // the logged error) for a class that is no screen's view.
    static bool BindContext(const std::string& viewClass, context::Context* context);

    // Test-only: forget the bindings; both dictionaries are rebuilt on next use.
    static void ResetForTests();
};
GAME_ENUM(UIDefine::Name, Home, GetBox, Setting, AppRaise, Shop, SpecialOffer, BuyItem, BuyPack, RankList, RemoveAD,
          PiggyBank, GetPiggyBank, GetReward, TodayReward, MainGame, OutOfBox, LevelComplete, LevelFailed, Pause,
          AddPiggyBank, ClaimStar, UnlockCard, SelectLanguage, Preload, MatchMessageBox, Guide, BuyProps,
          RemoteMessage, BeginnerGuide, CreateHuman, HallMain, LanguageSwitch, Login, LoginChooseServer, MessageBox,
          MessageBox1, MessageBox2, MessageTextBox, MessageBoxBuy, MessageBoxConnection, SceneLoading, StartLevel,
          MagicWand, TodayWinStreak, TrailerTodayWinStreak, TodayWinStreakHelp, EditorBuilder,
          PresentationDemo)
GAME_ENUM(UIDefine::OpenType, FullScreen, PopUp)
