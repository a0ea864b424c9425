// The main-thread queue's cost per frame and the native bridge's cost per static call.
#include <benchmark/benchmark.h>

#include "engine/NativeBridge.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "toolkit/Loom.h"

namespace {

void BM_LoomQueueAndRunFrame(benchmark::State& state) {
    engine::World::Reset();
    // Loom is touched and one frame run before the timing, so that first-use work does not fall
    // into the first pass.
    Halvex::Loom::Current();
    engine::Runtime::Get().Step(0.016f);
    const int actions = static_cast<int>(state.range(0));
    int ran = 0;
    for (auto _ : state) {
        // The actions hold a reference to the local counter, so they have to run before this
        // function returns; the Step below is there to run them. With Arg(100), a pass is 100
        // queued actions and one frame, and the item rate is per action.
        for (int i = 0; i < actions; ++i) Halvex::Loom::QueueOnMainThread([&ran] { ++ran; });
        engine::Runtime::Get().Step(0.016f);
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * actions);
    engine::World::Reset();
}
BENCHMARK(BM_LoomQueueAndRunFrame)->Arg(1)->Arg(100)->Arg(10000);

void BM_LoomDelayedPending(benchmark::State& state) {
    // A frame's cost while many delayed items wait and none fall due.
    engine::World::Reset();
    for (int i = 0; i < state.range(0); ++i) Halvex::Loom::QueueOnMainThread([] {}, 1e6f);
    for (auto _ : state) engine::Runtime::Get().Step(0.016f);
    engine::World::Reset();
}
BENCHMARK(BM_LoomDelayedPending)->Arg(100)->Arg(10000);

void BM_BridgeStaticCall(benchmark::State& state) {
    auto cls = std::make_shared<engine::NativeClass>("bench.Echo");
    // The handler only gives its argument back, so nearly all the time is the bridge's own.
    cls->DefineStatic("echo", [](const engine::JavaArgs& args) { return args.at(0); });
    engine::NativeBridge::Register(cls);
    engine::JavaClass echo("bench.Echo");
    std::int32_t sum = 0;
    for (auto _ : state) sum += echo.CallStatic<std::int32_t>("echo", 1);
    benchmark::DoNotOptimize(sum);
    // The registration is not tied to this function's scope, so it is taken back here; the library
    // may call the function several times.
    engine::NativeBridge::Unregister("bench.Echo");
}
BENCHMARK(BM_BridgeStaticCall);

}  // namespace

BENCHMARK_MAIN();
