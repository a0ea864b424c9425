// The game in other scripts, in the window: Home started in Simplified Chinese, Japanese, Thai
// and Russian, and the language list with every language's own name, kept as PNGs in the build
// folder. Every label that holds a text shows ink inside its rectangle: a script without glyphs
// would leave it empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Find.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "game/data/save/GameRecord.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GuideID.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/SelectLanguageUIView.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using Name = UIDefine::Name;

// Each case saves a player record with its language, starts the game on it, takes a picture with
// Shoot and then measures labels in image with InkOf. InkOf draws nothing itself, so the screen
// has to be on show and shot before a label is measured.
class LanguageScreensTest : public WindowGameTest {
protected:
    LanguageScreensTest() : WindowGameTest("LanguageScreens") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(360, 640));
    }

    // A returning player with that language, without ads between the screens.
    void Start(const std::string& language) {
        {
            // The record is saved before StartGame, so the language is already chosen when the
            // game starts. The inner block ends the record's life before that.
            GameRecord owned;
            owned.Role()->shop->isBuyRemoveAD = true;
            owned.Role()->GuideInfo = std::to_string(static_cast<int>(GuideID::ClickPlayButton));
            owned.Role()->Language = language;
            owned.Role()->HaveSetLang = true;
            owned.SaveRole();
        }
        ASSERT_TRUE(StartGame());
        ASSERT_NO_FATAL_FAILURE(ReachHome(1.5f));
    }

    // Pixels of the label's rectangle that stand out from its most common colour: the glyphs.
    int InkOf(const engine::Text* label) const {
        // Corners 0 and 2 are diagonal opposites, enough to span the rectangle. They go through
        // the UI camera to screen points and from there to pixels of the picture.
        const auto corners = dynamic_cast<const engine::RectTransform*>(label->GetTransform())->GetWorldCorners();
        const engine::Camera* camera = UIModel::Instance()->UI2DCamera.Get();
        engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        engine::Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        const engine::Rect area = window.GameArea();
        // One scale serves both axes, which relies on the game area keeping the screen's
        // proportions. With an area 360 wide and a screen 720 wide, k is 0.5 and a label from x
        // 100 to 300 covers 50 to 150, shifted by area.x.
        const float k = area.width / static_cast<float>(engine::Screen::Width());
        const int x0 = static_cast<int>(area.x + std::min(a.x, b.x) * k), x1 = static_cast<int>(area.x + std::max(a.x, b.x) * k);
        const int y0 = static_cast<int>(area.y + std::min(a.y, b.y) * k), y1 = static_cast<int>(area.y + std::max(a.y, b.y) * k);
        std::map<int, int> colours;
        // Sixteen levels per channel, packed four bits each, so slight shading does not split the
        // background into many colours. For example 255, 201, 64 becomes 15, 12, 4.
        auto key = [](Color32 c) { return (c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16); };
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ++colours[key(image->GetPixel(x, y))];
        // A rectangle without area has no pixels and counts as no ink, which fails the callers'
        // checks; max_element would otherwise return end, which must not be dereferenced.
        if (colours.empty()) return 0;
        const int background = std::max_element(colours.begin(), colours.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const int c = key(image->GetPixel(x, y));
                // The distance is the sum of the level differences over the three channels. White
                // on 200, 200, 200 gives 3 + 3 + 3 = 9 and counts; white on 230, 230, 230 gives 3
                // and does not.
                const int d = std::abs((c >> 8) - (background >> 8)) + std::abs(((c >> 4) & 15) - ((background >> 4) & 15)) +
                              std::abs((c & 15) - (background & 15));
                if (d >= 6) ++ink;
            }
        return ink;
    }

};

class HomeScriptTest : public LanguageScreensTest, public testing::WithParamInterface<const char*> {};

TEST_P(HomeScriptTest, HomeDrawsItsTextsInThePlayersScript) {
    // An ASSERT inside Start only leaves Start, so the wrapper is what stops the test here.
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    Shoot(std::string("Home-") + GetParam());
    UIView* home = UIModel::Instance()->GetActiveUI(Name::Home);
    ASSERT_NE(home, nullptr);
    auto* level = home->GetTransform()->Find("Bottom/playBtn/levelText")->GetComponent<engine::Text>();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->text().find_first_of("0123456789"), std::string::npos);
    EXPECT_GT(InkOf(level), 40) << level->text();
}

INSTANTIATE_TEST_SUITE_P(LanguageScreens, HomeScriptTest,
                         testing::Values("CHINESESIMPLIFIED", "JAPANESE", "THAI", "RUSSIAN"));

TEST_F(LanguageScreensTest, TheLanguageListShowsEveryLanguageInItsOwnScript) {
    ASSERT_NO_FATAL_FAILURE(Start("KOREAN"));
    MetaScreens::Open(Name::SelectLanguage);
    ASSERT_TRUE(RunUntil([] { return UIModel::Instance()->IsUIActive(Name::SelectLanguage); }, 120));
    Wait(1);
    Shoot("SelectLanguage");
    auto* view = dynamic_cast<SelectLanguageUIView*>(UIModel::Instance()->GetActiveUI(Name::SelectLanguage));
    ASSERT_NE(view, nullptr);
    // Fatal on a wrong count, because the next check indexes the first entry.
    ASSERT_EQ(view->_itemList.size(), 15u);
    // The language the player started with heads the list.
    EXPECT_EQ(view->_itemList[0]->Data()->English, "KOREAN");
    for (const auto& item : view->_itemList) {
        ASSERT_TRUE(item && item->nameText);
        EXPECT_GT(InkOf(item->nameText.Get()), 30) << item->Data()->English << ": " << item->nameText->text();
    }
    EXPECT_GT(InkOf(view->GetTransform()->Find("Panel/Ribbon/Title")->GetComponent<engine::Text>()), 40);
}

}  // namespace
