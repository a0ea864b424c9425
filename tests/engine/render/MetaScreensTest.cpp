// Home's settings, an opened chest, the daily reward's opened box, the rating prompt and the
// leaderboard popup in the window, kept as PNGs in the build folder and held against their scene:
// the switches drawn green while on and grey once off, the chest's reward line drawn once it
// popped in, the daily hearts raised above their box, the popups' buttons in their colours.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "game/data/save/GameRecord.h"
#include "game/debug/AutoPlayer.h"
#include "game/level/board/Game3DControl.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/TodayRewardManager.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Name = UIDefine::Name;

class MetaScreensTest : public WindowGameTest {
protected:
    MetaScreensTest() : WindowGameTest("MetaScreens") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(360, 640));
        {
            // A returning player at level 6 whose first level chest waits; no chest guide.
            GameRecord record;
            record.Role()->shop->isBuyRemoveAD = true;
            record.Role()->GuideInfo = "1,3,4";
            record.Role()->Level = 6;
            record.SaveRole();
        }
        ASSERT_TRUE(StartGame());
        ASSERT_NO_FATAL_FAILURE(ReachHome());
    }

    // Just inside the left edge of a centred rectangle, clear of its label.
    static Vector2 InsideLeftOf(Name screen, const char* path) {
        auto* rect = dynamic_cast<engine::RectTransform*>(UIModel::Instance()->GetActiveUI(screen)->GetTransform()->Find(path));
        return CentreOf(screen, path) - Vector2{(rect->SizeDelta().x / 2 - 12) * Unit(), 0};
    }
};

bool Green(Color32 c) { return c.g > 150 && c.r < 140 && c.b < 140; }
bool Grey(Color32 c) { return c.r > 150 && c.g > 150 && c.b > 170 && c.g < 220; }

TEST_F(MetaScreensTest, TheSettingsSwitchesAreDrawnGreenWhileOnAndGreyOnceOff) {
    Press(Name::Home, "Side/settingBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::Setting); }, 120));
    Wait(3.5f);
    Shoot("Setting");
    // Beside the knob, on the track (offsets in units of the 720-wide layout).
    const Vector2 music = CentreOf(Name::Setting, "Panel/Rows/Music/Switch") + Vector2{-40 * Unit(), 0};
    EXPECT_TRUE(Green(At(music))) << "music on";
    Press(Name::Setting, "Panel/Rows/Music/Switch");
    Wait(0.3f);
    Shoot("Setting-MusicOff");
    const Vector2 off = CentreOf(Name::Setting, "Panel/Rows/Music/Switch") + Vector2{40 * Unit(), 0};
    EXPECT_TRUE(Grey(At(off))) << "music off";
}

TEST_F(MetaScreensTest, AnOpenedChestShowsItsRewardLine) {
    Press(Name::Home, "Chests/levelChestBox/levelChestOpenBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::GetBox); }, 120));
    Wait(2.5f);
    Shoot("GetBox-LevelChest");
    // The claim button in the accent colour once the reward popped in.
    const Color32 claim = At(CentreOf(Name::GetBox, "Panel/claimBtn") + Vector2{-120 * Unit(), 15 * Unit()});
    EXPECT_GT(claim.r, 200);
    EXPECT_LT(claim.b, 120);
}

TEST_F(MetaScreensTest, TheRatingPromptAndTheLeaderboardPopupDrawTheirButtons) {
    MetaScreens::Open(Name::AppRaise);
    ASSERT_TRUE(RunUntil([] { return Active(Name::AppRaise); }, 120));
    Wait(1.0f);
    Shoot("AppRaise");
    const Color32 rate = At(InsideLeftOf(Name::AppRaise, "Panel/rateBtn"));
    EXPECT_TRUE(rate.r > 200 && rate.g > 90 && rate.g < 180 && rate.b < 110) << "rate now in the accent";
    const Color32 later = At(InsideLeftOf(Name::AppRaise, "Panel/laterBtn"));
    EXPECT_TRUE(later.r > 230 && later.g > 230 && later.b > 230) << "later in white";
    Press(Name::AppRaise, "Panel/laterBtn");
    ASSERT_TRUE(RunUntil([] { return !Active(Name::AppRaise); }, 120));

    MetaScreens::Open(Name::RankList);
    ASSERT_TRUE(RunUntil([] { return Active(Name::RankList); }, 120));
    Wait(1.0f);
    Shoot("RankList");
    const Color32 quit = At(InsideLeftOf(Name::RankList, "Panel/Quit"));
    EXPECT_TRUE(quit.r > 180 && quit.g < 120 && quit.b < 120) << "the close button in red";
    const Color32 ribbon = At(InsideLeftOf(Name::RankList, "Panel/Ribbon"));
    EXPECT_TRUE(ribbon.g > 100 && ribbon.b > 100 && ribbon.r < 90) << "the teal ribbon";
}


TEST_F(MetaScreensTest, TheOpenedDailyBoxRaisesItsHeartsAboveIt) {
    MetaScreens::Open(Name::TodayReward, {12, TodayRewardManager::Instance()->GetTodayRewardConfig(12)});
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 120));
    Wait(0.5f);
    Press(Name::TodayReward, "Panel/claimBtn");
    Wait(2.5f);
    Shoot("TodayReward-Opened");
    // The heart's left lobe, clear of its label, in the hearts' red above the box.
    const Color32 heart = At(CentreOf(Name::TodayReward, "Panel/RewardRoot/Reward") + Units({-40, 40}));
    EXPECT_TRUE(heart.r > 200 && heart.g < 130 && heart.b < 160) << "the raised heart";
    const Color32 claim = At(InsideLeftOf(Name::TodayReward, "Panel/claimBtn"));
    EXPECT_TRUE(claim.r > 200 && claim.g > 90 && claim.g < 180 && claim.b < 110) << "claim in the accent";
}

}  // namespace
