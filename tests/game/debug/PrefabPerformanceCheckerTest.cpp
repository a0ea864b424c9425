/*
 * Drives the effect checker frame by frame in a test world and compares its figures and output
 * text with values worked out by hand. A fixture prefab is written into a temporary resource
 * folder, loaded by path, copied into the scene and measured over frames of chosen length. The
 * last test fills in reports directly, so sorting and the written table are checked without a
 * measurement. SetUp puts a script in the scene for routines to run on and raises the checker's
 * static flag, which TearDown lowers again.
 */
#include "game/debug/PrefabPerformanceChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

struct Host : engine::Script {};

// Two particle systems (one on an inactive child), an enabled and a disabled mesh renderer.
constexpr const char* kFixture = R"({"root": {"id": 1, "name": "BFX_Fixture", "children": [
  {"id": 2, "name": "Sparks", "components": [
    {"type": "ParticleSystem", "fields": {"playOnAwake": true, "loop": true, "duration": 5, "burstCount": 12,
                                          "rateOverTime": 0, "maxParticles": 30, "startLifetime": 5}},
    {"type": "ParticleSystemRenderer"}]},
  {"id": 3, "name": "Hidden", "active": false, "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]},
  {"id": 4, "name": "Body", "components": [{"type": "MeshRenderer"}]},
  {"id": 5, "name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]}]}})";

// Binary mode keeps the byte order mark and line ends as written, so the text can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefabPerformanceCheckerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        fs::create_directories(folder / "content/Resources/Prefabs/Effects");
        // The temporary stream closes at the end of the statement, so the prefab is complete on
        // disk before a test loads it.
        std::ofstream(folder / "content/Resources/Prefabs/Effects/BFX_Fixture.prefab") << kFixture;
        engine::SceneObject::Create("host")->AddComponent<Host>();
        PrefabPerformanceChecker::IsStart = true;
    }
    void TearDown() override {
        PrefabPerformanceChecker::IsStart = false;
        WorldTest::TearDown();
    }
    TempFolder folder;
};

TEST_F(PrefabPerformanceCheckerTest, OneTemplateIsMeasuredOverItsTestDuration) {
    // Two renderers share one material: one distinct material.
    auto prefab = engine::Resources::Load<engine::Template>("Prefabs/Effects/BFX_Fixture");
    ASSERT_TRUE(prefab);
    auto material = std::make_shared<engine::Material>("Glow", nullptr);
    // The checker is later given the same path, so the material set on this loaded template has to
    // reach the copy it measures. The count of one material below depends on that.
    for (auto* r : prefab->Root()->GetComponentsInChildren<engine::Renderer>(true)) r->SetSharedMaterial(material);

    std::vector<std::string> lines;
    auto checker = std::make_shared<PrefabPerformanceChecker>([&](const std::string& line) { lines.push_back(line); });
    // The test starts the routine itself, so it sets the count by hand. The routine takes one off
    // when it ends, which must bring it to 0.
    checker->UnfinishedCount = 1;
    ContextEntranceUtils::StaticStartRoutine(checker->AnalyzeSinglePrefab("Prefabs/Effects/BFX_Fixture"));
    // Up to the copy, then the two frames before the measure begins.
    for (int i = 0; i < 50 && (checker->Reports().empty() || checker->Reports()[0]->CopyPrefabs.empty()); ++i)
        Runtime().Step(0.01f);
    ASSERT_EQ(checker->Reports().size(), 1u);
    const auto& report = *checker->Reports()[0];
    ASSERT_EQ(report.CopyPrefabs.size(), 1u);
    // This reference outlasts the entry in CopyPrefabs, which is emptied at the end, so the test
    // can still ask then whether the object was destroyed.
    engine::Ref<engine::SceneObject> copy = report.CopyPrefabs[0];
    Runtime().StepFrames(2, 0.01f);
    // Scaled time stands still; the measure runs on real frames.
    engine::Time::SetTimeScale(0);
    for (float dt : {0.25f, 0.5f, 0.25f}) Runtime().Step(dt);
    engine::Time::SetTimeScale(1);

    // The three frames add up to 1 second. The longest, 0.5, begins when 0.25 has run, and that
    // start is the time reported for it. The average is (0.25 + 0.5 + 0.25) / 3 = 0.333.
    EXPECT_FLOAT_EQ(report.MaxRenderTime, 0.5f);
    EXPECT_FLOAT_EQ(report.MaxRenderOccurTime, 0.25f);
    EXPECT_FLOAT_EQ(report.MinRenderTime, 0.25f);
    EXPECT_FLOAT_EQ(report.TopNFramesAvgRenderTime, 1.0f / 3);
    // The particle system count includes the one on the inactive child, while the renderer count
    // takes just the enabled ones on active objects, those of Sparks and Body. The 12 particles
    // are the burst: the rate is 0 and the limit of 30 is not reached.
    EXPECT_EQ(report.TotalPsCount, 2);
    EXPECT_EQ(report.ActiveRendererCount, 2);
    EXPECT_EQ(report.MaterialCount, 1);
    EXPECT_EQ(report.MaxParticleCount, 12);
    EXPECT_EQ(report.AnimationCount, 0);
    EXPECT_EQ(report.AnimatorCount, 0);

    Runtime().StepFrames(6, 0.01f);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(report.CopyPrefabs.empty());
    EXPECT_EQ(checker->UnfinishedCount, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], report.GetLog());
    EXPECT_NE(lines[0].find("单帧最大粒子数[ 12 ]，"), std::string::npos);
    EXPECT_NE(lines[0].find("，路径[ Prefabs/Effects/BFX_Fixture ]，"), std::string::npos);
    EXPECT_NE(lines[0].find("，单帧最大时间[ 0.500 ]，最耗时N帧平均时间[ 0.333 ]，单帧最大时间时运行时间[ 0.250 ]，"),
              std::string::npos);
    EXPECT_NE(lines[0].find("，激活的Renderer个数[ 2 ]，发射器个数[ 2 ]，不同材质个数[ 1 ]，贴图内存KB[ 0 ]，"), std::string::npos);
}

// A failed load must lower the count as a finished measurement does, or it would stay at 1.
TEST_F(PrefabPerformanceCheckerTest, AMissingTemplateIsCountedAsFinished) {
    PrefabPerformanceChecker checker;
    checker.UnfinishedCount = 1;
    ContextEntranceUtils::StaticStartRoutine(checker.AnalyzeSinglePrefab("Prefabs/Effects/Nothing"));
    Runtime().StepFrames(20, 0.01f);
    EXPECT_EQ(log.Count(engine::LogType::Error, "不能加载Prefabs/Effects/Nothing"), 1);
    EXPECT_EQ(checker.UnfinishedCount, 0);
}

TEST_F(PrefabPerformanceCheckerTest, ReportsAreSortedAndWrittenIntoTheLogFolder) {
    PrefabPerformanceChecker empty;
    empty.AnalyzeAllFxs();
    EXPECT_EQ(log.Count(engine::LogType::Error, "一个预设都没找到"), 1);
    EXPECT_EQ(empty.TotalTime(), 0);
    empty.PrintToCsv();
    const std::string csv = folder / "data/log/EffectPerformance.csv";
    const std::string head = PrefabPerformanceChecker::PrefabPerformanceReport::GetFileHead();
    // Without reports the table still gets the UTF-8 mark, the heading and a line end. Fourteen
    // tabs make fifteen columns, as many as the full row checked further down has.
    EXPECT_EQ(Read(csv), "\xEF\xBB\xBF" + head + "\n");
    EXPECT_EQ(std::count(head.begin(), head.end(), '\t'), 14);

    // Load times whose differences are below one second still sort strictly.
    struct Sorted : PrefabPerformanceChecker {
        // Fields not set here keep their defaults, which is why the row checked below is mostly
        // zeros.
        void Add(const std::string& path, float load, int particles) {
            auto r = std::make_shared<PrefabPerformanceReport>();
            r->Path = path;
            r->LoadTime = load;
            r->MaxParticleCount = particles;
            Reports().push_back(r);
        }
        std::vector<std::string> Paths() const {
            std::vector<std::string> out;
            for (const auto& r : Reports()) out.push_back(r->Path);
            return out;
        }
    } checker;
    checker.Add("a", 0.2f, 5);
    checker.Add("b", 1.7f, 9);
    checker.Add("c", 0.9f, 1);
    checker.Add("d", 0.4f, 7);
    log.Clear();
    // Sorts by rising load time: 0.2, 0.4, 0.9, 1.7. The pair 0.4 and 0.9 differs by 0.5, which
    // would count as equal if the difference were cut to a whole number. Five warnings are one
    // more than the four reports.
    checker.PrintMobileLogSortingWithLoadTime();
    EXPECT_EQ(checker.Paths(), (std::vector<std::string>{"a", "d", "c", "b"}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 5);
    // Sorts by rising particle count, 1, 5, 7, 9, while the table written next runs the other way,
    // from 9 down to 1.
    checker.PrintToLog();
    EXPECT_EQ(checker.Paths(), (std::vector<std::string>{"c", "a", "d", "b"}));
    checker.PrintToCsv();
    std::istringstream rows(Read(csv));
    std::vector<std::string> lines;
    for (std::string line; std::getline(rows, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "9\t0.000\tb\t1.700\t0.000\t0.000\t0.000\t0.000\t0\t0\t0\t0\t0\t0\t0");
    EXPECT_EQ(lines[4].substr(0, 4), "1\t0.");
}

}  // namespace
