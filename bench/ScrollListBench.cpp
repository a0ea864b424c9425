// One frame of a 10,000-item list scrolled by one element height: the window moves by a line,
// one element is given back to the pool and one refilled.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/ui/scroll/UIScrollViewContent.h"

namespace {

namespace fs = std::filesystem;

// Times one frame of a long smart list while its content moves back and forth by one element
// height. A private content folder with the cell prefab and an entrance root are set up first,
// because the list loads its cell by resource path. The list is then built by hand, settled for 30
// frames and moved to the middle. Each timed pass moves the content, invokes the scroll event and
// steps the runtime. The world is reset before the loader and resource state, and the folder goes
// last.
struct Host : engine::Script {};

void BM_ScrollListFrameOneLine(benchmark::State& state) {
    engine::World::Reset();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tilegame-scroll-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources/Prefabs/UIs/Widgets");
    // Overwriting matters when a killed run with the same process id left its copy behind: without
    // the option, copy_file would throw.
    fs::copy_file(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Prefabs/UIs/Widgets/UIScrollCell.prefab",
                  dir / "Resources/Prefabs/UIs/Widgets/UIScrollCell.prefab", fs::copy_options::overwrite_existing);
    engine::Application::SetDataPath(dir.string());
    engine::Application::SetPersistentDataPath((dir / "data").string());
    ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<Host>());
    ClientSDKManager::Instance();
    {
        engine::SceneObject* root = engine::SceneObject::Create("List");
        engine::RectTransform::Ensure(root)->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 1000}, {0, 0});
        auto* scroll = root->AddComponent<engine::ScrollRect>();
        engine::SceneObject* contentObject = engine::SceneObject::Create("Content");
        contentObject->GetTransform()->SetParent(root->GetTransform(), false);
        auto* content = engine::RectTransform::Ensure(contentObject);
        content->SetLayout({0, 1}, {0, 1}, {0, 1}, {720, 1000}, {0, 0});
        scroll->content = content;
        auto* list = root->AddComponent<UISmartScrollViewContent>();
        list->Content = content;
        list->ScrollRect = scroll;
        list->_cellWidth = 720;
        list->_cellHeight = 100;
        list->_viewCount = 10;
        long filled = 0;
        // The fill callback holds filled by reference, so the frames that may call it have to be
        // stepped inside this block.
        list->Init("Prefabs/UIs/Widgets/UIScrollCell.prefab", 10000,
                   [&filled](engine::SceneObject*, int) { ++filled; }, {}, {}, {}, false);
        for (int i = 0; i < 30; ++i) engine::Runtime::Get().Step(0.02f);
        // 500000 / 100 per element is 5,000 lines down, half-way through the 10,000, so neither
        // end of the list is near.
        float y = 500000;
        content->SetAnchoredPosition({0, y});
        list->OnValueChanged({0, 0.5f});
        engine::Runtime::Get().Step(0.02f);
        bool down = true;
        for (auto _ : state) {
            // y alternates between 500100 and 500000, so the position never drifts, however many
            // iterations run.
            y += down ? 100 : -100;
            down = !down;
            content->SetAnchoredPosition({0, y});
            scroll->onValueChanged.Invoke({0, 0.5f});
            engine::Runtime::Get().Step(0.02f);
        }
        // Ten lines fill the view; up to 15 live elements leave room for spares, and more means
        // that elements are not being given back.
        if (list->ActiveElements.size() > 15) state.SkipWithError("the window grew");
        state.counters["alive"] = static_cast<double>(list->ActiveElements.size());
    }
    engine::World::Reset();
    AbstractResourceLoader::ResetForTests();
    engine::Resources::ResetForTests();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ScrollListFrameOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
