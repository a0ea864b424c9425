// The game itself in the window, played by the autoplayer as the runner does: the screens it
// reaches are drawn, kept as PNGs in the build folder, and their pixels held against the scene
// (Home's largest button in its sprite's colour inside its rectangle, a level's free tiles in
// their face plate's colour where the camera projects them, blocked ones darker, black bars
// outside the design aspect); and the button click heard in the samples SDL's disk driver wrote.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "engine/window/AudioDevice.h"
#include "game/assets/audio/AudioManager.h"
#include "game/data/save/GameRecord.h"
#include "game/level/models/GuideID.h"
#include "game/debug/AutoPlayer.h"
#include "game/debug/ScreenWatch.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/board/MahjongControl.h"
#include "game/ui/widgets/EventTriggerListener.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class GameScreensTest : public WindowGameTest {
protected:
    // Wider than the design aspect, so the game area has bars left and right.
    static constexpr int Width = 600, Height = 800;

    GameScreensTest() : WindowGameTest("GameScreens") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(Width, Height));
        // The ad stand-in answers on the wall clock: with ads off, the road between levels runs on
        // the frame clock alone, however loaded the machine is.
        GameRecord owned;
        owned.Role()->shop->isBuyRemoveAD = true;
        // A returning player: Home stands without the play button's guide over it.
        owned.Role()->GuideInfo = std::to_string(static_cast<int>(GuideID::ClickPlayButton));
        owned.SaveRole();
        engine::ScreenCapture::SetFrameReader(
            [this] { return renderer->CaptureFrame(window.DrawableWidth(), window.DrawableHeight(), window.GameArea()); });
    }

    void TearDown() override {
        engine::ScreenCapture::SetFrameReader(nullptr);
        audio.Close();
        player.reset();
        WindowGameTest::TearDown();
    }

    void Start() {
        ASSERT_TRUE(StartGame());
        player = std::make_unique<AutoPlayer>(4, [](const AutoPlayer::LevelResult&) {});
    }

    // One frame of the autoplayer's run; the screen it reached, drawn into `image` and kept.
    std::string Play() {
        if (!player->BeforeFrame()) return "done";
        window.PumpEvents();
        Runtime().Step(Frame);
        std::string screen = watch.AfterFrame();
        if (screen.empty()) return screen;
        engine::DrawAndShow(window, *renderer);
        image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        auto png = image->EncodeToPng();
        const std::string name = "GameScreens-" + std::to_string(++shots) + "-" + screen + ".png";
        if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
        return screen;
    }

    // Plays until that screen is reached; false when the run ends first or takes too long.
    bool PlayUntil(const std::string& wanted, int frames = 60 * 300) {
        for (int i = 0; i < frames; ++i) {
            std::string screen = Play();
            if (screen == wanted) return true;
            if (screen == "done") return false;
        }
        return false;
    }

    // The drawn pixel at a screen point of the game (lower-left origin of the game area).
    Color32 At(Vector2 screen) const {
        engine::Rect area = window.GameArea();
        return image->GetPixel(static_cast<int>(area.x + screen.x), static_cast<int>(area.y + screen.y));
    }

    engine::AudioDevice audio;
    std::unique_ptr<AutoPlayer> player;
    ScreenWatch watch;
    int shots = 0;
};

// The screen rectangle of a UI rectangle through the UI camera.
engine::Rect ScreenRectOf(const engine::RectTransform* rect) {
    const auto corners = rect->GetWorldCorners();
    const engine::Camera* camera = UIModel::Instance()->UI2DCamera.Get();
    Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    Vector2 b = engine::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The camera that draws the tile last among those that see its layer on the screen.
engine::Camera* CameraOf(const engine::SceneObject* tile) {
    engine::Camera* best = nullptr;
    for (engine::Camera* c : engine::Camera::AllCameras())
        if (!c->targetTexture && (c->cullingMask & (1 << (tile->Layer() & 31))) && (!best || c->depth >= best->depth)) best = c;
    return best;
}

TEST_F(GameScreensTest, HomeAndALevelInPlayAreDrawnAsTheSceneHoldsThem) {
    Start();
    ASSERT_TRUE(PlayUntil("Home"));
    const engine::Rect area = window.GameArea();
    ASSERT_GT(area.x, 10);
    // Nothing is drawn outside the design aspect.
    for (int y = 0; y < Height; y += 40)
        for (int x : {0, static_cast<int>(area.x) - 2, static_cast<int>(area.xMax()) + 1, Width - 1})
            ASSERT_EQ(Brightness(image->GetPixel(x, y)), 0) << x << ", " << y;

    // Home's largest button shows its sprite's colour over much of its rectangle (its label and
    // icon may cover the rest).
    UIView* home = UIModel::Instance()->GetActiveUI(UIDefine::Name::Home);
    ASSERT_TRUE(home);
    const engine::Image* face = nullptr;
    engine::Rect faceRect;
    std::function<void(const engine::Transform*)> visit = [&](const engine::Transform* t) {
        for (const engine::Transform* child : t->Children()) visit(child);
        // A button: an image that takes presses, through a button or the game's press listener.
        const engine::SceneObject* o = t->GetSceneObject();
        auto* img = o->GetComponent<engine::Image>();
        auto* rect = dynamic_cast<const engine::RectTransform*>(t);
        if (!img || !rect || !o->ActiveInHierarchy() || !img->IsActiveAndEnabled() || !img->raycastTarget) return;
        if (!o->GetComponent<engine::Button>() && !o->GetComponent<EventTriggerListener>()) return;
        engine::Rect r = ScreenRectOf(rect);
        if (r.x < 0 || r.y < 0 || r.xMax() > area.width || r.yMax() > area.height) return;
        if (!face || r.width * r.height > faceRect.width * faceRect.height) face = img, faceRect = r;
    };
    visit(home->GetSceneObject()->GetTransform());
    ASSERT_TRUE(face) << "Home shows no button";
    // Each sample in the colour of the front-most opaque image of the button there (its base,
    // a face over it), the middle of that image's sprite (white without one) times its tint.
    std::vector<const engine::Image*> layers;
    std::function<void(const engine::Transform*)> collect = [&](const engine::Transform* t) {
        auto* img = t->GetSceneObject()->GetComponent<engine::Image>();
        if (img && img->IsActiveAndEnabled() && t->GetSceneObject()->ActiveInHierarchy() && img->color.a >= 1)
            layers.push_back(img);
        for (const engine::Transform* child : t->Children()) collect(child);
    };
    collect(face->GetTransform());
    auto expectedAt = [&](Vector2 p) -> std::optional<Color32> {
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            engine::Rect r = ScreenRectOf(dynamic_cast<const engine::RectTransform*>((*it)->GetTransform()));
            if (p.x < r.x || p.y < r.y || p.x > r.xMax() || p.y > r.yMax()) continue;
            Color32 texel{255, 255, 255, 255};
            if (const auto& sprite = (*it)->GetSprite(); sprite && sprite->GetTexture()) {
                const engine::Rect sr = sprite->GetRect();
                texel = sprite->GetTexture()->GetPixel(static_cast<int>(sr.x + sr.width / 2), static_cast<int>(sr.y + sr.height / 2));
            }
            const engine::Color tint = (*it)->color;
            return Color32{static_cast<std::uint8_t>(texel.r * tint.r), static_cast<std::uint8_t>(texel.g * tint.g),
                           static_cast<std::uint8_t>(texel.b * tint.b), 255};
        }
        return std::nullopt;
    };
    int matching = 0, samples = 0;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 5; ++j, ++samples) {
            Vector2 p{faceRect.x + faceRect.width * (0.15f + 0.7f * static_cast<float>(i) / 6),
                      faceRect.y + faceRect.height * (0.15f + 0.7f * static_cast<float>(j) / 4)};
            if (std::optional<Color32> expected = expectedAt(p); expected && Near(At(p), *expected, 20)) ++matching;
        }
    EXPECT_GE(matching * 4, samples) << "the button " << face->GetSceneObject()->Name() << " at " << faceRect.x << ", "
                                     << faceRect.y << " is not drawn in its sprite's colour";

    // A level in play with tiles above others (the fourth is the first): free tiles show their
    // plates, blocked ones darker.
    std::vector<MahjongControl*> free, blocked;
    for (int level = 0; level < 4 && blocked.empty(); ++level) {
        ASSERT_TRUE(PlayUntil("MainGame")) << "no level reached after level " << level;
        free.clear();
        engine::World::Get().ForEachObject([&](engine::SceneObject* o) {
            if (auto* tile = o->GetComponent<MahjongControl>(); tile && o->ActiveInHierarchy() && tile->imageObj)
                (tile->CanPicked() ? free : blocked).push_back(tile);
            return true;
        });
    }
    ASSERT_FALSE(free.empty());
    ASSERT_FALSE(blocked.empty()) << "no level with a blocked tile";
    auto plateOf = [](const MahjongControl* tile) {
        auto* r = tile->imageObj->GetComponent<engine::Renderer>();
        auto t = std::dynamic_pointer_cast<engine::Texture2D>(r->SharedMaterial()->GetTexture("_MainTex"));
        return t ? t->GetPixel(t->Width() / 2, static_cast<int>(0.12f * static_cast<float>(t->Height()))) : Color32{};
    };
    auto drawnAt = [&](const MahjongControl* tile, float u, float v) {
        Vector3 world = tile->imageObj->GetTransform()->TransformPoint({u - 0.5f, 0.5f, v - 0.5f});
        Vector3 s = CameraOf(tile->GetSceneObject())->WorldToScreenPoint(world);
        return At({s.x, s.y});
    };
    int shown = 0;
    Color32 plate = plateOf(free.front());
    for (MahjongControl* t : free)
        if (Near(drawnAt(t, 0.5f, 0.12f), plateOf(t), 16)) ++shown;
    EXPECT_GE(shown * 2, static_cast<int>(free.size())) << shown << " of " << free.size() << " free tiles show their plates";
    int darker = 0;
    for (MahjongControl* t : blocked) {
        // Some corner of a blocked tile shows from under the tiles above it.
        int darkest = 765;
        for (float u : {0.1f, 0.9f})
            for (float v : {0.1f, 0.9f}) darkest = std::min(darkest, Brightness(drawnAt(t, u, v)));
        if (darkest < 0.7 * Brightness(plate)) ++darker;
    }
    EXPECT_GE(darker * 2, static_cast<int>(blocked.size())) << darker << " of " << blocked.size() << " blocked tiles look darker";
}

TEST_F(GameScreensTest, TheButtonClickIsHeardWhereItWasPressedAndSilenceElsewhere) {
    const std::string file = folder / "sound.raw";
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
    ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", file.c_str(), 1), 0);
    const bool opened = audio.Open(48000);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened);
    Start();
    // The music off, as a player may set it: what sounds is the click of the press.
    bool muted = false;
    std::uint64_t published = 0;
    for (int i = 0; i < 60 * 120 && !published; ++i) {
        if (Play() == "done") break;
        AudioManager* sounds = ManagerMediator::AudioManager();
        if (sounds && !muted) {
            sounds->SetMute(AudioManager::AudioSetType::Music, true);
            muted = true;
        }
        // The autoplayer pressed Home's play button through the input: the click was published.
        if (sounds && sounds->IsPlayAudio(AudioId::Button)) published = audio.RenderedFrames();
    }
    ASSERT_TRUE(published) << "no button click was played";
    auto clip = engine::Resources::Load<engine::AudioClip>("Audios/UI/UI_Button");
    ASSERT_TRUE(clip);
    const double step = static_cast<double>(clip->Frequency()) / 48000;
    const auto length = static_cast<std::size_t>(static_cast<double>(clip->SampleFrames()) / step);
    ASSERT_TRUE(audio.WaitForRendered(published + length + 8192, 10000));
    audio.Close();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const std::size_t frames = samples.size() / 2;
    ASSERT_GE(frames, published + length);
    std::size_t start = 0;
    while (start < frames && samples[start * 2] == 0.0f) ++start;
    ASSERT_GE(start + 4096, published) << "sound before the press";
    ASSERT_LE(start, published + 4096) << "the click came late";
    // The clip as the device mixes it (linear between its samples), at the source's volume.
    auto clipAt = [&](std::size_t f) {
        const double at = static_cast<double>(f) * step;
        const auto i0 = static_cast<std::size_t>(at);
        const std::size_t i1 = std::min(i0 + 1, static_cast<std::size_t>(clip->SampleFrames()) - 1);
        const auto t = static_cast<float>(at - static_cast<double>(i0));
        const auto& s = clip->Samples();
        const auto channels = static_cast<std::size_t>(clip->Channels());
        return s[i0 * channels] + (s[i1 * channels] - s[i0 * channels]) * t;
    };
    std::size_t loudest = 0;
    for (std::size_t f = 0; f < length; ++f)
        if (std::abs(clipAt(f)) > std::abs(clipAt(loudest))) loudest = f;
    const float volume = samples[(start + loudest) * 2] / clipAt(loudest);
    ASSERT_GT(volume, 0.05f);
    ASSERT_LE(volume, 1.001f);
    for (std::size_t f = 0; f + 1 < length; ++f)
        for (std::size_t c = 0; c < 2; ++c)
            ASSERT_NEAR(samples[(start + f) * 2 + c], clipAt(f) * volume, 2e-3) << "frame " << f;
    for (std::size_t f = start + length + 1; f < frames; ++f) ASSERT_EQ(samples[f * 2], 0.0f) << "frame " << f;
}

}  // namespace
