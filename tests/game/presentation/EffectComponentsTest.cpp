/*
 * Builds effect components from small JSON templates and watches, tick by tick, how many effect
 * objects are active. A tick is a quarter of a second, so durations turn into exact tick counts.
 * Each test warms the pools first, so that an effect can appear in the tick that starts it, then
 * makes its component, plays or enables it and counts. Covered are a repeating object, effects
 * tied to a clip name, and an array that starts and stops other components.
 */
#include "game/presentation/EffectComponents.h"

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

class EffectComponentsTest : public EffectTest {
protected:
    // Wraps the fields in a one-object template, parses it and returns the component of the new
    // instance. Both strings are pasted in unescaped, so fields must be a whole JSON object. A
    // failed parse is reported and gives null, so callers assert the result.
    template <class T>
    T* Make(const std::string& type, const std::string& fields) {
        const std::string text = R"({"root": {"id": 1, "name": "Holder", "components": [{"type": ")" + type +
                                 R"(", "fields": )" + fields + "}]}}";
        std::string error;
        auto t = engine::Template::Parse("Holder", engine::Bytes(text.begin(), text.end()), &error);
        EXPECT_TRUE(t) << error;
        return t ? engine::SceneObject::Instantiate(t->Root())->GetComponent<T>() : nullptr;
    }
    static std::string Segment(float duration) {
        return R"({"EffectDatabaseValue": {"EffectResourcePath": "Prefabs/Effects/BattleStartSeparator",
                   "EffectType": "BornInWorld", "DurationTime": )" + std::to_string(duration) + "}}";
    }
};

TEST_F(EffectComponentsTest, ALoopingObjectPlaysEveryLoopDelayThoughNobodyPlayedIt) {
    WarmPools();
    auto* component = Make<NormalEffectComponent>(
        "NormalEffectComponent", R"({"EffectObjects": [{"IsLoop": true, "LoopDelay": 1, "EffectSegments": [)" + Segment(0.5f) + "]}]}");
    ASSERT_TRUE(component);
    ASSERT_EQ(component->EffectObjects.size(), 1u);
    std::vector<int> shown;
    // Twelve ticks are 3 s: starts fall on ticks 5 and 9, and the next would come on 13, just past
    // the loop.
    for (int tick = 1; tick <= 12; ++tick) {
        Ticks(1);
        if (ActiveEffects() > 0) shown.push_back(tick);
    }
    // First when 1 s has been counted, for its 0.5 s, and again a second after each start.
    EXPECT_EQ(shown, (std::vector<int>{5, 6, 9, 10}));
    EXPECT_TRUE(segments->Segments().empty());  // the component ticks its own segments
}

TEST_F(EffectComponentsTest, AClipEffectStoppedAndPlayedInOneFrameRunsAtItsOwnSpeed) {
    WarmPools();
    auto* component = Make<AnimationEffectComponent>(
        "AnimationEffectComponent",
        R"({"EffectObjects": [{"AnimationResourcePath": "Anims/DemoTank_Walk", "EffectSegments": [)" + Segment(2) + "]}]}");
    ASSERT_TRUE(component);
    ASSERT_TRUE(component->PlayEffect("DemoTank_Walk", 1));
    Ticks(1);
    component->StopEffect("DemoTank_Walk", false);
    ASSERT_TRUE(component->PlayEffect("DemoTank_Walk", 1));
    EXPECT_EQ(component->SequencesTemp().size(), 1u);
    // The 2 s last 8 ticks. Were the stopped run still ticked beside the new one, the effect would
    // end early.
    Ticks(7);  // 1.75 s
    EXPECT_EQ(ActiveEffects(), 1);
    Ticks(1);
    EXPECT_EQ(ActiveEffects(), 0);

    // Played again while playing: a copy overlaps; disabling stops both and empties the list.
    component->PlayEffect("DemoTank_Walk", 1);
    component->PlayEffect("DemoTank_Walk", 1);
    EXPECT_EQ(ActiveEffects(), 2);
    component->SetEnabled(false);
    EXPECT_TRUE(component->SequencesTemp().empty());
    Ticks(8);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_FALSE(component->PlayEffect("Other", 1));
}

TEST_F(EffectComponentsTest, AnArrayPlaysOneFrameAfterItIsEnabledAndStopsWhenDisabled) {
    WarmPools();
    auto* member = Make<NormalEffectComponent>(
        "NormalEffectComponent", R"({"EffectObjects": [{"IsPlayAutomatically": true, "EffectSegments": [)" + Segment(0) + "]}]}");
    auto* holder = engine::SceneObject::Create("Dressing");
    // Kept inactive until the list is filled, so that enabling finds the member to play.
    holder->SetActive(false);
    auto* array = holder->AddComponent<NormalEffectArrayComponent>();
    array->EffectObjects.emplace_back(member);
    holder->SetActive(true);
    EXPECT_EQ(ActiveEffects(), 0);
    Ticks(1);
    EXPECT_EQ(ActiveEffects(), 1);
    holder->SetActive(false);
    Ticks(8);
    EXPECT_EQ(ActiveEffects(), 0);
    holder->SetActive(true);
    holder->SetActive(false);  // before its frame: nothing plays
    Ticks(2);
    EXPECT_EQ(ActiveEffects(), 0);
}

}  // namespace
