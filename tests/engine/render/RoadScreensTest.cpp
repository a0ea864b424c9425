// The popups of the road in the window: the booster guide over level 5 and the booster offer,
// kept as PNGs in the build folder and held against their scene (the hole of the overlay shows
// the booster button undarkened, the panel of the offer is drawn where it stands), and the
// background music heard in the samples SDL's disk driver wrote while Home stands.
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

}  // namespace
