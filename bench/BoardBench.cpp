// Costs of the board in play: recomputing which tiles are free on a big board, and one whole
// frame of a level with its tiles, the camera's ray caster and a finger held on the board.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/level/board/Game3DControl.h"

namespace {

using engine::SceneObject;

// A board of `tiles` tiles in three layers, each layer a square of places 100 apart and offset
// by half a tile from the one under it: larger boards grow wider, not deeper, as real layouts do.
Game3DControl* MakeBoard(int tiles) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    SceneObject* root = SceneObject::Create("Game3D");
    auto* board = root->AddComponent<Game3DControl>();
    SceneObject* models = SceneObject::Create("Models");
    models->GetTransform()->SetParent(root->GetTransform());
    board->Models = models->GetTransform();
    const int perLayer = (tiles + 2) / 3;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perLayer))));
    for (int i = 0; i < tiles; ++i) {
        SceneObject* tile = SceneObject::Create("Mahjong");
        tile->GetTransform()->SetParent(models->GetTransform());
        tile->AddComponent<engine::BoxCollider>()->size = {0.45f, 0.25f, 0.6f};
        auto* control = tile->AddComponent<MahjongControl>();
        control->SetTemplateId(1 + i % 10);
        const int layer = i / perLayer, place = i % perLayer;
        const float offset = static_cast<float>(layer % 2) * 50;
        control->SetPos(static_cast<float>((place % side) * 100) + offset, static_cast<float>(layer * 100 + 100),
                        static_cast<float>((place / side) * 100) + offset, layer, true);
    }
    return board;
}

void BM_BoardBlocking(benchmark::State& state) {
    engine::World::Reset();
    Game3DControl* board = MakeBoard(static_cast<int>(state.range(0)));
    for (auto _ : state) board->CheckCanPick();
    engine::World::Reset();
}
BENCHMARK(BM_BoardBlocking)->Arg(30)->Arg(300)->Arg(3000);

void BM_BoardFrame(benchmark::State& state) {
    engine::World::Reset();
    SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    SceneObject* cam = SceneObject::Create("Camera3D");
    cam->GetTransform()->SetPosition({2.5f, 12, 2.5f});
    cam->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::PhysicsRaycaster>();
    MakeBoard(static_cast<int>(state.range(0)));
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.StepFrames(2, 1.0f / 60);
    engine::Input::BeginTouch(0, {360, 640});
    for (auto _ : state) runtime.StepFrames(1, 1.0f / 60);
    engine::Input::EndTouch(0);
    engine::World::Reset();
}
BENCHMARK(BM_BoardFrame)->Arg(150);

}  // namespace

BENCHMARK_MAIN();
