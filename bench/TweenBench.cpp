// 2,000 tweens stepped in one frame: bare library tweens on transforms, and a whole engine frame
// with 2,000 tween components playing (the room the UI start-up sets up).
#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/ui/tween/TweenBase.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

// Times 2,000 endless tweens advancing by one 60 fps frame, first through the tween library alone
// and then through a full runtime step with tween components. Both benchmarks call Fresh before
// and after, since the tween library and the world are shared by the whole process.
constexpr int Count = 2000;

// Tweens are dropped before the world, so none is left pointing at a destroyed transform; the
// library is set up again last, after its reset.
void Fresh() {
    tween::Tweens::ResetForTests();
    engine::World::Reset();
    TweenBase::InitTweenLibrary();
}

void BM_Step2000Tweens(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < Count; ++i) {
        auto* go = engine::SceneObject::Create("o");
        // Durations run from 1 s to 2.999 s, so the tweens do not all turn round in the same
        // frame. Endless loops keep all 2,000 alive.
        tween::DoLocalMove(go->GetTransform(), {100, 50, 0}, 1.0f + 0.001f * static_cast<float>(i))
            .SetEase(tween::Ease::InOutSine)
            .SetLoops(-1, tween::LoopType::Yoyo);
    }
    for (auto _ : state) tween::Tweens::Step(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * Count);
    Fresh();
}
BENCHMARK(BM_Step2000Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWith2000TweenComponents(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < Count; ++i) {
        auto* t = engine::SceneObject::Create("o")->AddComponent<Tween>();
        // Odd indices move and even ones scale, 1,000 of each.
        t->SetActingType(i % 2 ? ActingType::Position : ActingType::Scale);
        t->TweenData.IsActive = true;
        t->TweenData.IsLoop = true;
        t->TweenData.Time = 1;
        t->TweenData.LoopType = 1;
        t->TweenData.EaseType = static_cast<int>(tween::Ease::OutBack);
        t->TweenData.To = {2, 2, 2, 0};
        t->PerformActing();
    }
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * Count);
    Fresh();
}
BENCHMARK(BM_FrameWith2000TweenComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
