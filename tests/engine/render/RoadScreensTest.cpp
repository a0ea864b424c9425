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
#include "engine/PhysicsRaycaster.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/AudioDevice.h"
#include "engine/window/WindowHost.h"
#include "game/assets/audio/AudioManager.h"
#include "game/core/PathUtils.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GameModel.h"
#include "game/data/save/GameRecord.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Name = UIDefine::Name;

int Brightness(Color32 c) { return c.r + c.g + c.b; }

class RoadScreensTest : public WorldTest {
protected:
    static constexpr int Width = 720, Height = 1280;
    static constexpr float Frame = 1.0f / 60;

    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::Initialize();
        {
            GameRecord owned;
            owned.Role()->shop->isBuyRemoveAD = true;
            owned.SaveRole();
        }
        engine::WindowHost::Options options;
        options.width = Width / 2;
        options.height = Height / 2;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << "no window: is there a display (or Xvfb)?";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        window.PumpEvents();
    }

    void TearDown() override {
        audio.Close();
        renderer.reset();
        window.Close();
        WorldTest::TearDown();
    }

    void Start() {
        Runtime().SetClock(std::make_unique<engine::ManualClock>());
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        sdk::NativeStandIns::RegisterAll();
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        SortingLayers::Define();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Shell"));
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
    void TapAt(Vector2 at) {
        engine::Input::BeginTouch(0, at);
        Step();
        engine::Input::EndTouch(0);
        Step();
    }
    void Press(Name screen, const char* path) {
        UIView* view = UIModel::Instance()->GetActiveUI(screen);
        ASSERT_NE(view, nullptr);
        auto at = AutoPlayer::ScreenCentreOf(view->GetTransform()->Find(path));
        ASSERT_TRUE(at);
        TapAt(*at);
    }
    static bool Active(Name name) { return UIModel::Instance()->IsUIActive(name); }

    // Draws the frame, keeps it as a PNG under that name, and holds its pixels.
    void Shoot(const std::string& name) {
        renderer->Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
        image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        window.Present();
        auto png = image->EncodeToPng();
        if (std::FILE* f = std::fopen(("RoadScreens-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    // The drawn pixel at a screen point of the game (in the game's 720 x 1280 units).
    Color32 At(Vector2 screen) const {
        const engine::Rect area = window.GameArea();
        const float k = area.width / static_cast<float>(engine::Screen::Width());
        return image->GetPixel(static_cast<int>(area.x + screen.x * k), static_cast<int>(area.y + screen.y * k));
    }
    Vector2 CentreOf(Name screen, const char* path) {
        return *AutoPlayer::ScreenCentreOf(UIModel::Instance()->GetActiveUI(screen)->GetTransform()->Find(path));
    }
    void ToHome() {
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 60 * 60));
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 60 * 60));
        Wait(AutoPlayer::BoardSettleSeconds);
    }

    TempFolder folder;
    engine::WindowHost window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::AudioDevice audio;
    std::shared_ptr<engine::Texture2D> image;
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
