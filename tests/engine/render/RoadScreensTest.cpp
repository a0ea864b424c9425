// The popups of the road in the window: the booster guide over level 5 and the booster offer,
// kept as PNGs in the build folder and held against their scene (the hole of the overlay shows
// the booster button undarkened, the panel of the offer is drawn where it stands), and the
// background music heard in the samples SDL's disk driver wrote while Home stands, and level
// complete with its gift-pack bar under the buttons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "engine/window/AudioDevice.h"
#include "game/assets/audio/AudioManager.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GameModel.h"
#include "game/data/save/GameRecord.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/LevelCompleteUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Name = UIDefine::Name;

class RoadScreensTest : public WindowGameTest {
protected:
    RoadScreensTest() : WindowGameTest("RoadScreens") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(360, 640));
        GameRecord owned;
        owned.Role()->shop->isBuyRemoveAD = true;
        owned.SaveRole();
    }
    void TearDown() override {
        audio.Close();
        WindowGameTest::TearDown();
    }

    void Start() { ASSERT_TRUE(StartGame()); }
    void ToHome() { ReachHome(); }

    engine::AudioDevice audio;
};

TEST_F(RoadScreensTest, TheGuideOverLevelFiveDarkensAllButTheHintAndTheOfferShowsItsPanel) {
    Start();
    ASSERT_NO_FATAL_FAILURE(ToHome());
    PlayerModel* player = PlayerModel::Instance();
    player->SetLevel(5);
    Press(Name::Home, "Bottom/playBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::Guide); }, 60 * 30));
    Wait(1.5f);
    Shoot("Guide-Level5");
    // The hint shows through the hole as bright as its own face; beside the hole the mask darkens.
    const Vector2 hint = CentreOf(Name::MainGame, "Tools/HintButton");
    const Vector2 beside{hint.x, hint.y + 260};
    const Vector2 above = CentreOf(Name::MainGame, "Top/TopCenter/LevelText");
    Shoot("Guide-Level5");
    EXPECT_GT(Brightness(At(hint)), 150) << "the hint under the hole";
    EXPECT_LT(Brightness(At(above)), Brightness(At(hint))) << "the top bar under the mask";
    EXPECT_LT(Brightness(At(beside)), 300) << "the board under the mask";

    // Following the hand: the level goes on. Then the hint with none left offers a pack.
    TapAt(hint);
    Wait(3);
    ASSERT_FALSE(Active(Name::Guide));
    player->SetItemCnt(GameItem::Hint, 0, true);
    TapAt(hint);
    ASSERT_TRUE(RunUntil([] { return Active(Name::BuyProps); }, 120));
    Wait(1);
    Shoot("BuyProps-Hint");
    // The panel is drawn white where it stands, its buy button in the accent colour.
    const Vector2 panel = CentreOf(Name::BuyProps, "Panel/ImageContent/InfoText");
    // Probes stay inside the panel and the button at the window's size.
    const Color32 white = At({panel.x - 100, panel.y - 30});
    EXPECT_GT(Brightness(white), 600);
    const Color32 buy = At(CentreOf(Name::BuyProps, "Panel/BuyButton") + Vector2{0, 15});
    EXPECT_GT(buy.r, 200);
    EXPECT_LT(buy.b, 120);
}

TEST_F(RoadScreensTest, TheBackgroundMusicIsHeardWhileHomeStands) {
    const std::string file = folder / "music.raw";
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", file.c_str(), 1), 0);
    const bool opened = audio.Open(48000);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened);
    Start();
    ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 60 * 60));
    const std::uint64_t homeAt = audio.RenderedFrames();
    // Home's music fades in over a second; three seconds of Home are enough to hear it.
    Wait(3);
    Shoot("Home");
    AudioManager* sounds = ManagerMediator::AudioManager();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->IsPlayAudio(AudioId::Bgm));
    const std::uint64_t until = audio.RenderedFrames() + 48000;
    ASSERT_TRUE(audio.WaitForRendered(until, 10000));
    audio.Close();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_GT(samples.size() / 2, homeAt + 48000);
    // The last second written: the loop at its volume, loud enough to hear, never clipped.
    double sum = 0;
    float peak = 0;
    const std::size_t from = samples.size() / 2 - 48000;
    for (std::size_t f = from; f < samples.size() / 2; ++f) {
        sum += static_cast<double>(samples[f * 2]) * samples[f * 2];
        peak = std::max(peak, std::abs(samples[f * 2]));
    }
    const double rms = std::sqrt(sum / 48000);
    EXPECT_GT(rms, 0.01) << "no music in the last second of Home";
    EXPECT_LE(peak, 1.0f);
    // Silence before the game started: the music comes from Home, not from the device.
    EXPECT_EQ(samples[0], 0.0f);
}

TEST_F(RoadScreensTest, LevelCompleteShowsTheGiftPackBarUnderItsButtons) {
    {
        GameRecord owned;
        owned.Role()->shop->isBuyRemoveAD = true;
        owned.Role()->Level = 20;
        owned.SaveRole();
    }
    Start();
    ASSERT_NO_FATAL_FAILURE(ToHome());
    // Home's first guide and its chain stay out of the picture.
    PlayerModel::Instance()->GuideFinish(GuideID::ClickPlayButton);
    for (Name popup : {Name::Guide, Name::PiggyBank, Name::SpecialOffer, Name::BuyPack, Name::TodayWinStreak})
        if (Active(popup)) MetaScreens::Close(popup);
    Wait(0.5f);
    MetaScreens::Open(Name::LevelComplete);
    ASSERT_TRUE(RunUntil([] { return Active(Name::LevelComplete); }, 120));
    Wait(1.5f);
    if (Active(Name::UnlockCard)) MetaScreens::Close(Name::UnlockCard);
    Wait(0.5f);
    auto* view = dynamic_cast<LevelCompleteUIView*>(UIModel::Instance()->GetActiveUI(Name::LevelComplete));
    ASSERT_TRUE(view && view->BuyGiftBar && view->BuyGiftBar->IsShowing());
    Shoot("LevelComplete-GiftBar");
    // The bar's own tint between its reward cells and its button, the price in the accent colour,
    // and the bar below the home button.
    const Vector2 bar = CentreOf(Name::LevelComplete, "Panel/BuyGiftBar/Root");
    const Color32 tint = At(bar + Units({122, -50}));
    EXPECT_GT(tint.r, 230);
    EXPECT_LT(tint.b, 230);
    EXPECT_GT(tint.b, 180);
    const Color32 buy = At(CentreOf(Name::LevelComplete, "Panel/BuyGiftBar/Root/BuyBtn") + Units({-60, 20}));
    EXPECT_GT(buy.r, 200);
    EXPECT_LT(buy.b, 120);
    EXPECT_LT(bar.y + Units({0, 70}).y, CentreOf(Name::LevelComplete, "Panel/HomeGrey").y - Units({0, 42}).y);
}

}  // namespace
