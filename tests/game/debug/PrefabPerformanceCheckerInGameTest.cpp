/*
 * Checks the effect report, which collects the running particle effects below the entrance root,
 * groups them by name and writes them to the log or as a table row, and also the row format of the
 * prefab stopwatch. The fixture registers the root first, because the test effects are placed
 * below it. AnalyzeAllEffectsInGame has to run before the rows are read or printed, and it stops
 * game time.
 */
#include "game/debug/PrefabPerformanceCheckerInGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/debug/StopWatchPrefabPerReport.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/support/TestWorld.h"

namespace {

// An empty script, needed only because the entrance root is set as a component and not as an
// object.
struct Root : engine::Script {};

class PrefabPerformanceCheckerInGameTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = engine::SceneObject::Create("GameRoot");
        ContextEntranceUtils::SetEntranceRoot(root->AddComponent<Root>());
    }
    void TearDown() override {
        // The analysis leaves the scale at 0, which would freeze the tests that follow.
        engine::Time::SetTimeScale(1);
        WorldTest::TearDown();
    }
    // An effect object under `parent` (the root when null) whose system holds `particles`.
    engine::SceneObject* Effect(const std::string& name, int particles, engine::SceneObject* parent = nullptr) {
        auto* go = engine::SceneObject::Create(name);
        go->GetTransform()->SetParent((parent ? parent : root)->GetTransform());
        // Kept inactive until the system is configured; otherwise it would start playing with its
        // default values as soon as it was added.
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->maxParticles = 100;
        ps->startLifetime = 10;
        ps->duration = 10;
        // With no steady emission and a lifetime of 10 s, the burst alone decides the number of
        // particles.
        ps->rateOverTime = 0;
        ps->burstCount = particles;
        go->SetActive(true);  // plays on awake: the burst comes out at once
        return go;
    }
    engine::SceneObject* root = nullptr;
};

TEST_F(PrefabPerformanceCheckerInGameTest, EffectsAreGroupedByNameAndSortedByTheirParticles) {
    Effect("BFX_Fire", 10);
    Effect("BFX_Fire", 20);
    Effect("UIFX_Glow", 3);
    auto* scene = Effect("SceneFX_Smoke", 4);
    Effect("BFX_Vent", 6, scene);  // counted in its scene effect's row only
    Effect("Plain", 50);           // no effect name
    Effect("BFX_Off", 9)->SetActive(false);

    PrefabPerformanceCheckerInGame checker;
    // Rows come out from fewest to most particles: 3, then 4 + 6 = 10, then 10 + 20 = 30, together
    // 43. The plain object's 50 and the inactive effect's 9 are in none of them.
    checker.AnalyzeAllEffectsInGame();
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    const auto& rows = checker.Reports();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "UIFX_Glow");
    EXPECT_EQ(rows[1].Name, "SceneFX_Smoke");
    EXPECT_EQ(rows[1].TotalParticleCount, 10);
    EXPECT_EQ(rows[2].Name, "BFX_Fire");
    EXPECT_EQ(rows[2].PrefabCount, 2);
    EXPECT_EQ(rows[2].TotalParticleCount, 30);
    EXPECT_EQ(rows[2].ParticleCountAverage(), 15);
    EXPECT_EQ(checker.TotalParticleCount(), 43);
    EXPECT_EQ(rows[2].GetLog(), "整体粒子数[ 30 ]，名字[ BFX_Fire ]，平均粒子数[ 15 ]，预设个数[ 2 ]");

    checker.PrintToLog();
    EXPECT_EQ(log.Count(engine::LogType::Warning, "当前帧粒子数：43"), 1);

    // Without a started overlay the frame-rate column reads 0; the rows go from most to fewest.
    std::string builder = "head";
    // One line for the whole frame: rate first, later the total of 43, then name, particles,
    // average and count for each group. The text between the rate and the total is not checked.
    checker.AppendCsvContent(builder);
    EXPECT_EQ(builder.substr(0, 7), "head\n0\t");
    EXPECT_NE(builder.find("\t43\tBFX_Fire\t30\t15\t2\tSceneFX_Smoke\t10\t10\t1\tUIFX_Glow\t3\t3\t1"), std::string::npos);
}

TEST_F(PrefabPerformanceCheckerInGameTest, NoEffectsLogOnlyTheTotal) {
    PrefabPerformanceCheckerInGame checker;
    checker.AnalyzeAllEffectsInGame();
    checker.PrintToLog();
    // One warning in all, so no row lines were logged beside the total.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "当前帧粒子数：0"), 1);
    // A group without prefabs gives an average of 0 and does not divide by zero.
    EXPECT_EQ(EffectPerformanceReport{}.ParticleCountAverage(), 0);
}

TEST_F(PrefabPerformanceCheckerInGameTest, TheStopwatchRowLeavesTheViewTimesOutOfItsTotal) {
    StopWatchPrefabPerReport report;
    report.Name = "HomeUIView";
    report.InstiateTime = 5;
    report.UiInjectTime = 7;
    report.CreateUIviewTime = 11;
    report.ShowUiTime = 13;
    report.InitAfterShowTime = 17;
    // The total is 5 + 7 + 17 = 29; the 11 and 13 of the view's creation and showing have their
    // own columns but are not added. With no atlas names the row ends in a tab.
    EXPECT_EQ(report.GetFileContent(), "HomeUIView\t5\t7\t11\t13\t17\t29\t0\t");
    report.AtliasNameList = {"Common", "Home"};
    // The count is a field of its own and is set here beside the list. Each name brings its own
    // leading tab, which leaves an empty column after the count.
    report.AtlasCount = 2;
    EXPECT_EQ(report.GetFileContent(), "HomeUIView\t5\t7\t11\t13\t17\t29\t2\t\tCommon\tHome");
}

}  // namespace
