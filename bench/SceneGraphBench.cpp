// Costs of the scene graph the helpers lean on: copying a template, finding by path, world
// placement of a deep node.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/assets/PrefabHelper.h"

namespace {

using engine::SceneObject;
using engine::Transform;

// A tile-like template: a root with 10 children of 5 nodes each, a marker on every node.
SceneObject* MakeTemplate() {
    SceneObject* root = SceneObject::Create("Tile");
    root->AddComponent<PrefabHelper>()->ResourcePath = "Prefabs/Tile";
    // Ten branches of five nodes and the root make 51 objects, each with a marker.
    for (int i = 0; i < 10; ++i) {
        Transform* parent = root->GetTransform();
        for (int j = 0; j < 5; ++j) {
            SceneObject* o = SceneObject::Create("n" + std::to_string(i) + "_" + std::to_string(j));
            o->GetTransform()->SetParent(parent, false);
            o->AddComponent<PrefabHelper>();
            // The next node hangs under this one, so a branch is a chain and not five siblings:
            // Tile/n9_0/n9_1/n9_2/n9_3/n9_4.
            parent = o->GetTransform();
        }
    }
    return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    engine::World::Reset();
    SceneObject* tpl = MakeTemplate();
    for (auto _ : state) {
        SceneObject* copy = SceneObject::Instantiate(tpl);
        benchmark::DoNotOptimize(copy);
        // Destroyed at once, within the timed pass, so the world does not grow and each pass
        // copies into the same scene. The figure is therefore for a copy and its removal together.
        engine::Object::DestroyImmediate(copy);
    }
    engine::World::Reset();
}
BENCHMARK(BM_InstantiateTemplate);

void BM_FindByPathAmongThousandObjects(benchmark::State& state) {
    engine::World::Reset();
    // The fillers are created before the template, and the path looked up leads into the last of
    // its ten branches.
    for (int i = 0; i < 1000; ++i) SceneObject::Create("filler" + std::to_string(i));
    MakeTemplate();
    for (auto _ : state) benchmark::DoNotOptimize(SceneObject::Find("Tile/n9_0/n9_1/n9_2"));
    engine::World::Reset();
}
BENCHMARK(BM_FindByPathAmongThousandObjects);

void BM_WorldPositionTenDeep(benchmark::State& state) {
    engine::World::Reset();
    Transform* t = nullptr;
    for (int i = 0; i < 10; ++i) {
        Transform* next = SceneObject::Create("d")->GetTransform();
        // On the first pass t is null, which leaves that node without a parent; each later one
        // goes under the node before it.
        next->SetParent(t, false);
        next->SetLocalPosition({1, 0, 0});
        // The turns add up along the chain, so the last node's position depends on the rotation of
        // all nine above it, 90 degrees in total, and not just on a sum of offsets.
        next->SetLocalEulerAngles({0, 10, 0});
        t = next;
    }
    for (auto _ : state) benchmark::DoNotOptimize(t->Position());
    engine::World::Reset();
}
BENCHMARK(BM_WorldPositionTenDeep);

}  // namespace

BENCHMARK_MAIN();
