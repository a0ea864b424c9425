/*
 * Lets a test open and close screens through the real UIModel with config and templates of its own
 * making. SetUp builds a fresh config and the layer canvases, Row registers a screen with its view
 * class, and Frame then moves an opened or closed screen along. Row needs the config from SetUp,
 * so a derived fixture calls the base SetUp first. The views count their calls in g_counts, which
 * is shared through the whole program and keyed by screen name.
 */
#pragma once
// What the screen tests share: small screen templates written by the test, the canvases of
// three layers, config rows made by the test and a frame that steps the engine, the timers,
// the run time and the UI tick on the manual clock.
#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/ui/screens/UIModel.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace screentest {

using Name = UIDefine::Name;

struct Counts {
    int initAfterShow = 0;
    int ticks = 0;
};
inline std::map<Name, Counts> g_counts;

class TestScreenUIView : public UIView {
public:
    void InitAfterShow() override {
        UIView::InitAfterShow();
        ++g_counts[UIName].initAfterShow;
    }
    void UpdateView(float) override { ++g_counts[UIName].ticks; }
};
ENGINE_COMPONENT(TestScreenUIView);

class ScreenTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // The counts are global and would otherwise carry over from the previous test.
        g_counts.clear();
        ManagerMediator::GuidGenerator()->Init();
        config = std::make_shared<UIConfig>();
        ManagerMediator::ConfigManager()->UIConfig = config;
        canvasGo = engine::SceneObject::Create("UICanvas");
        for (const char* layer : {"Default", "DefaultPlus1", "DefaultPlus2"}) {
            auto* go = engine::SceneObject::Create(layer);
            go->GetTransform()->SetParent(canvasGo->GetTransform());
            auto* canvas = go->AddComponent<engine::Canvas>();
            canvas->sortingLayerName = layer;
            Model()->Canvases[layer] = canvas;
        }
        Write("Prefabs/UIs/Test/Screen.prefab",
              R"({"root": {"id": 1, "name": "Screen", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]}})");
    }
    void TearDown() override {
        config.reset();
        LoaderTest::TearDown();
    }
    static UIModel* Model() { return UIModel::Instance(); }

    // A screen needs both a config row and an entry that links its name to a view class; this adds
    // the two together. The reference returned is to the stored row, so a caller can set further
    // fields on it. Types other than PopUp are written as FullScreen.
    UIConfig::UIData& Row(Name name, UIDefine::OpenType type, const std::string& cache = "Cache30",
                          const std::string& path = "Prefabs/UIs/Test/Screen", const std::string& view = "TestScreenUIView") {
        UIConfig::UIData row;
        row.UIName = UINameText(name);
        row.OpenOptionString = type == UIDefine::OpenType::PopUp ? "PopUp" : "FullScreen";
        row.PrefabPath = path;
        row.SortingLayerTypeString = "Default";
        row.CacheTypeString = cache;
        config->Add(row);
        UIDefine::NameDefineDict()[name] = UIDefine::ViewDefine(view);
        return *config->Find(name);
    }
    // One frame: the engine, the timers, the run time and the UI tick.
    void Frame(float seconds = 0.1f) {
        // The engine steps first and the UI tick comes last, so the UI sees the engine and the
        // timers already moved on by the same time.
        Runtime().Step(seconds);
        ManagerMediator::SystemTimeManager()->Tick(seconds);
        ManagerMediator::TaskQueueManager()->Tick(seconds);
        Model()->Tick(seconds);
    }
    // Puts the model's state in one line for comparing. A full-screen Shop with the popup
    // MessageBox on it and an empty cache reads "active: Shop MessageBox | stack: Shop[ MessageBox
    // ] | cached:", if Shop is first in the active list.
    static std::string Describe() {
        std::string s = "active:";
        for (auto& st : Model()->ActiveUIViews) s += " " + UINameText(st->UIName);
        s += " | stack:";
        for (Name n : Model()->FullScreenUINames) {
            s += " " + UINameText(n) + "[";
            for (Name p : Model()->PopupUINames[n]) s += " " + UINameText(p);
            s += " ]";
        }
        s += " | cached:";
        for (auto& [n, c] : Model()->CachedUIViewDict) s += " " + UINameText(n);
        return s;
    }

    std::shared_ptr<UIConfig> config;
    engine::SceneObject* canvasGo = nullptr;
};

}  // namespace screentest
