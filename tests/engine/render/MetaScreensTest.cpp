// Home's settings, an opened chest, the rating prompt and the leaderboard popup in the window,
// kept as PNGs in the build folder and held against their scene: the switches drawn green while
// on and grey once off, the chest's reward line drawn once it popped in, the popups' buttons in
// their colours.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/meta/MetaScreens.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Name = UIDefine::Name;

class MetaScreensTest : public WorldTest {
protected:
    static constexpr int Width = 720, Height = 1280;
    static constexpr float Frame = 1.0f / 60;

    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::Initialize();
        {
            // A returning player at level 6 whose first level chest waits; no chest guide.
            GameRecord record;
            record.Role()->shop->isBuyRemoveAD = true;
            record.Role()->GuideInfo = "1,3,4";
            record.Role()->Level = 6;
            record.SaveRole();
        }
        engine::WindowHost::Options options;
        options.width = Width / 2;
        options.height = Height / 2;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << "no window: is there a display (or Xvfb)?";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        window.PumpEvents();
        Runtime().SetClock(std::make_unique<engine::ManualClock>());
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        sdk::NativeStandIns::RegisterAll();
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        SortingLayers::Define();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Shell"));
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 60 * 60));
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 60 * 60));
        Wait(AutoPlayer::BoardSettleSeconds);
    }

    void TearDown() override {
        renderer.reset();
        window.Close();
        WorldTest::TearDown();
    }

    void Step() {
        window.PumpEvents();
        Runtime().Step(Frame);
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) Step();
    }
    void Press(Name screen, const char* path) {
        UIView* view = UIModel::Instance()->GetActiveUI(screen);
        ASSERT_NE(view, nullptr);
        auto at = AutoPlayer::ScreenCentreOf(view->GetTransform()->Find(path));
        ASSERT_TRUE(at);
        engine::Input::BeginTouch(0, *at);
        Step();
        engine::Input::EndTouch(0);
        Step();
    }
    static bool Active(Name name) { return UIModel::Instance()->IsUIActive(name); }

    void Shoot(const std::string& name) {
        renderer->Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
        image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        window.Present();
        auto png = image->EncodeToPng();
        if (std::FILE* f = std::fopen(("MetaScreens-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    Color32 At(Vector2 screen) const {
        const engine::Rect area = window.GameArea();
        const float k = area.width / static_cast<float>(engine::Screen::Width());
        return image->GetPixel(static_cast<int>(area.x + screen.x * k), static_cast<int>(area.y + screen.y * k));
    }
    static float Unit() { return static_cast<float>(engine::Screen::Width()) / Width; }
    Vector2 CentreOf(Name screen, const char* path) {
        return *AutoPlayer::ScreenCentreOf(UIModel::Instance()->GetActiveUI(screen)->GetTransform()->Find(path));
    }
    // Just inside the left edge of a centred rectangle, clear of its label.
    Vector2 InsideLeftOf(Name screen, const char* path) {
        auto* rect = dynamic_cast<engine::RectTransform*>(UIModel::Instance()->GetActiveUI(screen)->GetTransform()->Find(path));
        return CentreOf(screen, path) - Vector2{(rect->SizeDelta().x / 2 - 12) * Unit(), 0};
    }

    TempFolder folder;
    engine::WindowHost window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::shared_ptr<engine::Texture2D> image;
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

}  // namespace
