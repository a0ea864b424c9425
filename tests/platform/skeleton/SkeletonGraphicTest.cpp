// The 2D skeletal animation on the manual clock: its frames shown in the object's image, the
// end of a single play, the cycles of a loop, the completion callback, re-initialising, hiding,
// and skeleton files that are refused.
#include "platform/skeleton/SkeletonGraphic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using skeleton::SkeletonDataAsset;
using skeleton::SkeletonGraphic;

// "pop" shows A for its first half second and B for the second; "idle" has a single frame, C. Each
// sprite differs, so the sprite name alone tells which frame of which animation is on screen. A
// reference is the atlas path, then # and the sprite's name inside it.
constexpr const char* kTwoAnimations = R"({"animations": [
    {"name": "pop", "duration": 1.0, "frames": [{"time": 0, "sprite": "Skel/Parts#A"}, {"time": 0.5, "sprite": "Skel/Parts#B"}]},
    {"name": "idle", "duration": 0.4, "frames": [{"time": 0, "sprite": "Skel/Parts#C"}]}]})";

// Writes a small atlas and a skeleton into a temporary folder before each test, so the real
// loading path runs from file to image.
class SkeletonGraphicTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Comes before the writes and loads, so that resource paths lead into the temporary
        // folder.
        folder.UseAsDataFolders();
        // An atlas of three one-pixel sprites.
        engine::Texture2D sheet("Parts", 3, 1, engine::TextureFormat::RGBA32, false);
        // No pixel is set, since the tests compare sprite names and never colours.
        const engine::Bytes png = sheet.EncodeToPng();
        Write("Skel/Parts.png", std::string(png.begin(), png.end()));
        Write("Skel/Parts.atlas.json", R"({"sprites": [{"name": "A", "rect": [0, 0, 1, 1]}, {"name": "B", "rect": [1, 0, 1, 1]},
            {"name": "C", "rect": [2, 0, 1, 1]}]})");
        Write("Skel/Hero.skeleton.json", kTwoAnimations);
    }
    // Takes a path below Resources, creates the folders it needs and replaces a file already
    // there. Binary mode keeps the PNG bytes unchanged, and the temporary stream closes at the end
    // of its statement, so the file is complete before anything loads it.
    void Write(const std::string& resourcePath, const std::string& text) const {
        const std::string file = folder / ("content/Resources/" + resourcePath);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A renderer of the hero, starting the animation; it wakes inside the add.
    SkeletonGraphic* Hero(const std::string& starting, bool loop) {
        auto* go = engine::SceneObject::Create("Hero");
        // The object is inactive while the component is added and its fields are filled, so the
        // component finds the asset, the name and the loop flag in place when SetActive(true)
        // brings it to life.
        go->SetActive(false);
        auto* graphic = go->AddComponent<SkeletonGraphic>();
        graphic->skeletonDataAsset = "Skel/Hero";
        graphic->startingAnimation = starting;
        graphic->startingLoop = loop;
        go->SetActive(true);
        return graphic;
    }
    // The name of the sprite in the image now, or a marker when the image has none, so a failed
    // comparison prints something readable instead of crashing.
    static std::string Shown(SkeletonGraphic* g) {
        const auto& sprite = g->GetImage()->GetSprite();
        return sprite ? sprite->Name() : "<none>";
    }
    TempFolder folder;
};

TEST_F(SkeletonGraphicTest, APlayOnceShowsItsFramesThenHoldsTheLastAndCompletesOnce) {
    SkeletonGraphic* hero = Hero("pop", false);
    std::vector<std::string> completed;
    hero->Complete.Add(engine::Delegate<void(const std::string&)>::WithToken(this, [&](const std::string& n) { completed.push_back(n); }));
    ASSERT_TRUE(hero->IsValid());
    // The first frame is on screen before any time has passed.
    EXPECT_EQ(Shown(hero), "A");
    // Frames of 1/8 s; the rows say where the animation stands after each run of frames.
    struct Run {
        // How many frames to step in this row; the next field is the index of the animation frame
        // expected afterwards.
        int frames;
        int frame;
        std::string sprite;
        std::size_t completes;
    };
    // Traced in seconds: 3 steps reach 0.375, still A; the fourth lands on 0.5, where B begins; 7
    // steps reach 0.875; the eighth lands on 1.0 and completes. The last row runs a second past
    // the end and must add no callback. Steps of 0.125 are exact in binary, so the boundaries are
    // hit without rounding.
    const Run runs[] = {{3, 0, "A", 0}, {1, 1, "B", 0}, {3, 1, "B", 0}, {1, 1, "B", 1}, {8, 1, "B", 1}};
    int at = 0;
    for (const Run& r : runs) {
        Runtime().StepFrames(r.frames, 0.125f);
        at += r.frames;
        EXPECT_EQ(hero->CurrentFrameIndex(), r.frame) << "after frame " << at;
        EXPECT_EQ(Shown(hero), r.sprite) << "after frame " << at;
        EXPECT_EQ(completed.size(), r.completes) << "after frame " << at;
    }
    EXPECT_TRUE(hero->IsComplete());
    EXPECT_EQ(completed, std::vector<std::string>{"pop"});
}

TEST_F(SkeletonGraphicTest, ALoopWrapsAndCompletesAtEveryCycleAFastOneIncluded) {
    SkeletonGraphic* hero = Hero("pop", true);
    int completes = 0;
    hero->Complete.Add(engine::Delegate<void(const std::string&)>::WithToken(this, [&](const std::string&) { ++completes; }));
    Runtime().StepFrames(5, 0.125f);
    EXPECT_EQ(Shown(hero), "B");
    // Ten steps make 1.25 s, which wraps once around the 1 s cycle and leaves 0.25 s, back in
    // frame A.
    Runtime().StepFrames(5, 0.125f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(hero->AnimationTime(), 0.25f);
    EXPECT_EQ(Shown(hero), "A");
    // Ten times faster, one frame of 0.25 s is 2.5 s of animation: two more cycles and 0.75 s.
    hero->timeScale = 10;
    Runtime().Step(0.25f);
    // The single step starts at 0.25, so it reaches 2.75 and crosses two cycle ends. Each crossing
    // calls back, which takes the count from 1 to 3.
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(hero->AnimationTime(), 0.75f);
    EXPECT_EQ(Shown(hero), "B");
    // Completing a cycle does not make a loop complete; that state belongs to a single play.
    EXPECT_FALSE(hero->IsComplete());
}

TEST_F(SkeletonGraphicTest, ReinitialisingRestartsTheStartingAnimationAndAHiddenOneStandsStill) {
    SkeletonGraphic* hero = Hero("pop", false);
    Runtime().StepFrames(6, 0.125f);
    EXPECT_EQ(Shown(hero), "B");
    // Hidden: no time passes for it.
    hero->GetSceneObject()->SetActive(false);
    // Five seconds, far beyond the 0.25 s that "pop" has left, so any time leaking through would
    // show as a completed animation.
    Runtime().StepFrames(50, 0.1f);
    hero->GetSceneObject()->SetActive(true);
    EXPECT_EQ(hero->AnimationTime(), 0.75f);
    EXPECT_FALSE(hero->IsComplete());

    hero->startingAnimation = "idle";
    hero->Initialize(false);  // already initialised: nothing changes
    EXPECT_EQ(hero->CurrentAnimation()->name, "pop");
    // Only the forced call reads startingAnimation again; it also puts the time back to zero and
    // shows the new first frame at once.
    hero->Initialize(true);
    EXPECT_EQ(hero->CurrentAnimation()->name, "idle");
    EXPECT_EQ(hero->AnimationTime(), 0.0f);
    EXPECT_EQ(Shown(hero), "C");

    // An unknown name is logged and the running animation goes on.
    EXPECT_FALSE(hero->SetAnimation("jump", false));
    EXPECT_TRUE(log.Contains("no animation jump in Hero"));
    EXPECT_EQ(hero->CurrentAnimation()->name, "idle");
    // Unlike SetAnimation, a forced initialise drops the running animation first, so an unknown
    // starting name leaves none: the animation is null and the frame index is -1.
    hero->startingAnimation = "jump";
    hero->Initialize(true);
    EXPECT_EQ(hero->CurrentAnimation(), nullptr);
    EXPECT_EQ(hero->CurrentFrameIndex(), -1);
}

TEST_F(SkeletonGraphicTest, DamagedSkeletonFilesAreLoggedAndRefused) {
    // A valid first frame, shared by the rows so that each fails for its own reason and not for a
    // bad frame.
    const std::string frame = R"({"time": 0, "sprite": "Skel/Parts#A"})";
    // Each row breaks one rule of the format. A duration must be above zero, the first frame must
    // stand at time 0, times must rise strictly (the "falling times" row repeats time 0), each
    // frame must start before the duration ends, sprites must exist in their atlas and animation
    // names must be unique.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"animations\": ["},
        {"no animations", R"({"animations": []})"},
        {"no name", R"({"animations": [{"duration": 1, "frames": [)" + frame + "]}]}"},
        {"zero duration", R"({"animations": [{"name": "a", "duration": 0, "frames": [)" + frame + "]}]}"},
        {"no frames", R"({"animations": [{"name": "a", "duration": 1, "frames": []}]})"},
        {"late first frame", R"({"animations": [{"name": "a", "duration": 1, "frames": [{"time": 0.1, "sprite": "Skel/Parts#A"}]}]})"},
        {"falling times", R"({"animations": [{"name": "a", "duration": 1, "frames": [)" + frame + ", " + frame + "]}]}"},
        {"frame past the end", R"({"animations": [{"name": "a", "duration": 1, "frames": [)" + frame +
                                   R"(, {"time": 1, "sprite": "Skel/Parts#B"}]}]})"},
        {"missing sprite", R"({"animations": [{"name": "a", "duration": 1, "frames": [{"time": 0, "sprite": "Skel/Parts#Z"}]}]})"},
        {"two of a name", R"({"animations": [{"name": "a", "duration": 1, "frames": [)" + frame +
                              R"(]}, {"name": "a", "duration": 1, "frames": [)" + frame + "]}]}"},
    };
    int n = 0;
    for (const auto& [what, text] : cases) {
        // Every row gets a path of its own, so no result loaded for an earlier row can answer for
        // it.
        const std::string path = "Skel/Bad" + std::to_string(n++);
        Write(path + ".skeleton.json", text);
        // Clearing here ties the expected single error to this row alone.
        log.Clear();
        EXPECT_FALSE(engine::Resources::Load<SkeletonDataAsset>(path)) << what;
        EXPECT_EQ(log.Count(engine::LogType::Error, "Resources: cannot read " + path + ".skeleton.json"), 1) << what;
    }
    // A renderer given a refused file says so and plays nothing.
    log.Clear();
    auto* go = engine::SceneObject::Create("Broken");
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    // The object was active when the component was added, so the path is set only afterwards and
    // needs the forced initialise. Bad0 is the first row, the text that is not JSON.
    graphic->skeletonDataAsset = "Skel/Bad0";
    graphic->Initialize(true);
    EXPECT_FALSE(graphic->IsValid());
    EXPECT_TRUE(log.Contains("SkeletonGraphic: no skeleton data at Skel/Bad0"));
    // Stepping without data must neither crash nor invent a frame.
    Runtime().StepFrames(10, 0.1f);
    EXPECT_EQ(graphic->CurrentFrameIndex(), -1);
}

}  // namespace
