// Look-ups along a 100-point path, its refresh, and the per-frame step of a walker on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/presentation/components/SplineWalker.h"
#include "game/presentation/components/SprelleSpline.h"

namespace {

// A winding Catmull-Rom path through 100 points.
SprelleSpline* MakePath() {
    std::vector<engine::Vector3> points;
    for (int i = 0; i < 100; ++i) {
        // 0.3 radians per point makes one turn about every 21 points, so the 100 points wind
        // through nearly five turns while x runs from 0 to 99.
        const float a = static_cast<float>(i) * 0.3f;
        points.emplace_back(static_cast<float>(i), 2 * std::sin(a), 3 * std::cos(a));
    }
    auto* spline = engine::SceneObject::Create("path")->AddComponent<SprelleSpline>();
    spline->Interpolation = SprelleInterpolation::CatmulRom;
    spline->Orientation = SprelleOrientation::Tangent;
    spline->Add(points);
    return spline;
}

// Both ends are sampled: i runs from 0 to 1000, so the parameter goes from 0 to 1 in steps of
// 0.001.
void BM_SplineFastPositionsAlong100Points(benchmark::State& state) {
    engine::World::Reset();
    SprelleSpline* spline = MakePath();
    for (auto _ : state)
        for (int i = 0; i <= 1000; ++i) benchmark::DoNotOptimize(spline->InterpolateFast(static_cast<float>(i) / 1000));
    // 1001 look-ups per iteration, not 1000, since the loop includes both ends.
    state.SetItemsProcessed(state.iterations() * 1001);
    engine::World::Reset();
}
BENCHMARK(BM_SplineFastPositionsAlong100Points);

// Uses the same path and the same 1001 parameters as the fast variant, so the two item rates
// differ only by the look-up method.
void BM_SplineExactPositionsAlong100Points(benchmark::State& state) {
    engine::World::Reset();
    SprelleSpline* spline = MakePath();
    for (auto _ : state)
        for (int i = 0; i <= 1000; ++i) benchmark::DoNotOptimize(spline->Interpolate(static_cast<float>(i) / 1000));
    state.SetItemsProcessed(state.iterations() * 1001);
    engine::World::Reset();
}
BENCHMARK(BM_SplineExactPositionsAlong100Points);

// The points stay unchanged between calls, so each iteration is one Refresh of the same 100-point
// path with the same flags.
void BM_SplineRefresh100Points(benchmark::State& state) {
    engine::World::Reset();
    SprelleSpline* spline = MakePath();
    for (auto _ : state) spline->Refresh(true, true, false);
    engine::World::Reset();
}
BENCHMARK(BM_SplineRefresh100Points);

// One uniform walker step on the path: the move, the position and the rotation.
void BM_SplineWalkerStep(benchmark::State& state) {
    engine::World::Reset();
    SprelleSpline* spline = MakePath();
    auto* walker = engine::SceneObject::Create("walker")->AddComponent<SplineWalker>();
    walker->Spline = spline;
    walker->MoveUniform = true;
    // Looping keeps the walker moving for as many iterations as the library picks; with a stop at
    // the end, a long run would mostly time a walker at rest.
    walker->Clamping = SprelleClamping::Loop;
    walker->Speed = 20;
    engine::Runtime& runtime = engine::Runtime::Get();
    // One step outside the timing takes the first-frame work of the new components out of the
    // figure.
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
    // This ends the life of the path and the walker, so neither pointer may be used after it.
    engine::World::Reset();
}
BENCHMARK(BM_SplineWalkerStep);

}  // namespace

BENCHMARK_MAIN();
