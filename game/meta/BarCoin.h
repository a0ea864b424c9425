#pragma once
// The coin and heart counters of the top bars. Whenever the player's count changes, the newest
// enabled counter asks for a fly-in towards its icon, and every counter shows the new count when
// the fly-in ends.
#include <any>
#include <vector>

#include "engine/ComponentFields.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/level/models/GameItem.h"
#include "game/ui/widgets/EventTriggerListener.h"

class BarCoin : public engine::Script {
public:
    engine::Ref<engine::Text> valueTxt;
    engine::Ref<engine::Image> icon;
    engine::Ref<EventTriggerListener> addBtn;
    // The enabled coin counters, the newest last.
    static inline std::vector<engine::Ref<BarCoin>> BarQueue;

    void Refresh(const std::any& arg);
    // The current counter: the newest enabled one, or null.
    static BarCoin* CurBarCoin();
    // Every enabled counter shows the player's count.
    static void CoinTexts();
    // The particles a change of this size flies.
    static int ParticleCount(int changeValue);

    static void Fields(engine::FieldTable<BarCoin>& t) {
        t.Field("valueTxt", &BarCoin::valueTxt).Field("icon", &BarCoin::icon).Field("addBtn", &BarCoin::addBtn);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _listens = false;
};
ENGINE_COMPONENT(BarCoin);

class BarHeart : public engine::Script {
public:
    engine::Ref<engine::Text> valueTxt;
    engine::Ref<engine::Image> icon;
    // The add button of the bar, whose click offers hearts.
    engine::Ref<EventTriggerListener> addBtn;
    static inline std::vector<engine::Ref<BarHeart>> BarQueue;

    void Refresh(const std::any& arg);
    void ClickHandler();
    static BarHeart* CurBarHeart();
    static void HeartTexts();

    static void Fields(engine::FieldTable<BarHeart>& t) {
        t.Field("valueTxt", &BarHeart::valueTxt).Field("icon", &BarHeart::icon).Field("addBtn", &BarHeart::addBtn);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAddClick(engine::SceneObject*, engine::PointerEventData&) { ClickHandler(); }
    bool _listens = false;
};
ENGINE_COMPONENT(BarHeart);
