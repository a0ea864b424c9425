#pragma once
// The effect tests run on the shipped effect rows and templates: the scene fixture's hub with
// its effect manager and segment manager, a Default canvas for the UI effects, and frames of
// 0.25 s (exact in binary, so timers end on a known tick) stepped the way the game root steps
// them.
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/EffectSegment.h"
#include "game/ui/screens/UIModel.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"

class EffectTest : public SceneTest {
protected:
    static constexpr float Dt = 0.25f;
    static inline const std::vector<EffectId> AllRows = {EffectId::BattleStartSeparator, EffectId::Buff_Fire,
                                                         EffectId::Buff_Smoke,           EffectId::Other_AddEnergy,
                                                         EffectId::Other_FullEnergy,     EffectId::Other_BaoDou};

    void SetUp() override {
        SceneTest::SetUp();
        canvas = engine::SceneObject::Create("Default")->AddComponent<engine::Canvas>();
        UIModel::Instance()->Canvases["Default"] = canvas.Get();
        effects = ManagerMediator::EffectManager();
        segments = ManagerMediator::EffectSegmentManager();
        ASSERT_TRUE(effects && segments);
        world = engine::SceneObject::Create("Stage")->GetTransform();
        ui = engine::SceneObject::Create("Slot")->GetTransform();
        ui->SetParent(canvas->GetTransform(), false);
        Ticks(1);
        log.Clear();
    }
    void Ticks(int n, float dt = Dt) {
        for (int i = 0; i < n; ++i) {
            Runtime().Step(dt);
            CommonManager::Instance()->Tick(dt);
            hub->Tick(dt);
        }
    }
    static std::string PathOf(EffectId id) {
        return ManagerMediator::DataManager()->GetTableData<TableTemplateEffect>(static_cast<int>(id))->EffectDatabaseValue->EffectResourcePath;
    }
    // Every row's pool made and its template loaded, so objects come inside the play.
    void WarmPools() {
        for (EffectId id : AllRows) ASSERT_TRUE(RunToEnd(effects->PreloadAsync(PathOf(id)))) << PathOf(id);
    }
    engine::Transform* ParentFor(EffectId id) {
        return id == EffectId::Other_AddEnergy || id == EffectId::Other_FullEnergy ? ui : world;
    }
    std::shared_ptr<PrefabPool> Pool(EffectId id) { return ManagerMediator::PrefabPoolManager()->GetPrefabPool(PathOf(id)); }
    int ActiveEffects() {
        int n = 0;
        for (const auto& [path, go] : effects->Effects()) n += go && go->ActiveSelf();
        return n;
    }

    engine::Ref<engine::Canvas> canvas;
    EffectManager* effects = nullptr;
    EffectSegmentManager* segments = nullptr;
    engine::Transform* world = nullptr;
    engine::Transform* ui = nullptr;
};
