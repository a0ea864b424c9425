// The screen manager: a cached popup opened and closed again over a full screen, and one frame
// of the UI tick with ten screens open (a full screen and nine popups).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/ui/screens/UIModel.h"

namespace {

namespace fs = std::filesystem;
using Name = UIDefine::Name;

// Carries no behaviour of its own; it only gives the entrance root a component that can be passed
// to SetEntranceRoot.
struct Host : engine::Script {};

// Sums the time of its ticks, so that the tick benchmark can check afterwards that UpdateView was
// really reached.
class BenchScreenUIView : public UIView {
public:
    void UpdateView(float deltaSeconds) override { Elapsed += deltaSeconds; }
    float Elapsed = 0;
};
// Row names this type by the text "BenchScreenUIView", so the class name and that string have to
// change together.
ENGINE_COMPONENT(BenchScreenUIView);

// A content folder with one small screen template, the default canvases and config rows; made
// once and shared, since the loaders keep what they loaded for the run.
class Screens {
public:
    // The process id in the folder name keeps two runs at the same time from sharing, and at exit
    // deleting, each other's files.
    Screens() : _dir(fs::temp_directory_path() / ("tilegame-ui-bench-" + std::to_string(::getpid()))) {
        engine::World::Reset();
        fs::create_directories(_dir / "Resources/Prefabs/UIs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a screen can ask for it.
        std::ofstream(_dir / "Resources/Prefabs/UIs/Screen.prefab")
            << R"({"root": {"id": 1, "name": "Screen", "components": [{"type": "RectTransform"}],
                  "children": [{"id": 2, "name": "Title", "components": [{"type": "RectTransform"}]},
                               {"id": 3, "name": "Close", "components": [{"type": "RectTransform"}]}]}})";
        engine::Application::SetDataPath(_dir.string());
        engine::Application::SetPersistentDataPath((_dir / "data").string());
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<Host>());
        _config = std::make_shared<UIConfig>();
        // The config manager and this object share one UIConfig, so rows added later through
        // _config are seen by the manager too.
        ManagerMediator::ConfigManager()->UIConfig = _config;
        engine::SceneObject* canvases = engine::SceneObject::Create("UICanvas");
        // Both ends count, which makes eleven canvases. The result of NameOf is dereferenced
        // unchecked, so each value from 0 to 10 needs a name in the enum table.
        for (int layer = 0; layer <= 10; ++layer) {
            const std::string name = *EnumTableOf<SortingLayerType>().NameOf(static_cast<SortingLayerType>(layer));
            auto* go = engine::SceneObject::Create(name);
            go->GetTransform()->SetParent(canvases->GetTransform());
            auto* canvas = go->AddComponent<engine::Canvas>();
            canvas->sortingLayerName = name;
            UIModel::Instance()->Canvases[name] = canvas;
        }
    }
    ~Screens() {
        // With an error code a failed removal is ignored; the throwing overload would end the
        // program if it failed inside a destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    static Screens& Shared() {
        // Built on the first call and destroyed at program exit, so the folder and the config
        // outlast both benchmarks.
        static Screens screens;
        return screens;
    }
    void Row(Name name, UIDefine::OpenType type) {
        // Both benchmarks ask for Home and Setting, and the library may run a benchmark function
        // several times while it settles the iteration count. Only the first call for a name adds
        // a row; a later call with another type changes nothing.
        if (!_rows.insert(name).second) return;
        UIConfig::UIData row;
        row.UIName = *EnumTableOf<Name>().NameOf(name);
        row.OpenOptionString = type == UIDefine::OpenType::PopUp ? "PopUp" : "FullScreen";
        row.PrefabPath = "Prefabs/UIs/Screen";
        row.SortingLayerTypeString = "Default";
        row.CacheTypeString = "Cache30";
        _config->Add(row);
        UIDefine::NameDefineDict()[name] = UIDefine::ViewDefine("BenchScreenUIView");
    }
    void Open(Name name) { UIModel::Instance()->OpenUI(name, {}, nullptr); }

private:
    fs::path _dir;
    std::shared_ptr<UIConfig> _config;
    std::set<Name> _rows;
};

void BM_OpenAndCloseACachedPopup(benchmark::State& state) {
    Screens& screens = Screens::Shared();
    screens.Row(Name::Home, UIDefine::OpenType::FullScreen);
    screens.Row(Name::Setting, UIDefine::OpenType::PopUp);
    UIModel* model = UIModel::Instance();
    screens.Open(Name::Home);
    screens.Open(Name::Setting);
    engine::Runtime::Get().Step(0.016f);  // the views start
    model->CloseUI(Name::Setting);
    // Checked before timing: without a cached view the loop would not measure the reopening of
    // one. After SkipWithError the loop body does not run.
    if (!model->CachedUIViewDict.count(Name::Setting)) state.SkipWithError("the popup did not reach the cache");
    for (auto _ : state) {
        screens.Open(Name::Setting);
        model->CloseUI(Name::Setting);
    }
    // Each pass ends with a close, so the popup has to be back in the cache here.
    if (!model->CachedUIViewDict.count(Name::Setting)) state.SkipWithError("the popup left the cache");
}
BENCHMARK(BM_OpenAndCloseACachedPopup);

void BM_UITickWithTenOpenScreens(benchmark::State& state) {
    Screens& screens = Screens::Shared();
    // These nine and Home make the ten screens checked below; a change to the list needs a change
    // to that number.
    const Name popups[] = {Name::GetBox, Name::Setting, Name::AppRaise, Name::SpecialOffer, Name::BuyItem,
                           Name::BuyPack, Name::RankList, Name::RemoveAD, Name::PiggyBank};
    screens.Row(Name::Home, UIDefine::OpenType::FullScreen);
    for (Name p : popups) screens.Row(p, UIDefine::OpenType::PopUp);
    screens.Open(Name::Home);
    for (Name p : popups) screens.Open(p);
    engine::Runtime::Get().Step(0.016f);
    UIModel* model = UIModel::Instance();
    if (model->ActiveUIViews.size() != 10) state.SkipWithError("ten screens did not open");
    // Opening and the first step stay outside the loop, so only Tick is timed.
    for (auto _ : state) model->Tick(0.016f);
    // Only the top view is looked at. The cast gives null for no view or one of another type, and
    // that fails the check as well.
    auto* top = dynamic_cast<BenchScreenUIView*>(model->GetTopActiveUI());
    if (!top || top->Elapsed <= 0) state.SkipWithError("the screens were not ticked");
}
BENCHMARK(BM_UITickWithTenOpenScreens);

}  // namespace

BENCHMARK_MAIN();
