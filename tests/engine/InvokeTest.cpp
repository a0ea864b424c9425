/*
 * Checks delayed calls by method name: single, repeating, cancelled, and pending on a destroyed
 * component. The fixture makes one Ringer, whose counter shows how often the method ran, and the
 * tests advance game time in steps of 0.1 seconds.
 */
#include <gtest/gtest.h>

#include "engine/ComponentFields.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

class Ringer : public engine::Script {
public:
    int rings = 0;
    void Ring() { ++rings; }
    // Invoke finds its target by this string, so a method missing from the table cannot be called
    // by name.
    static void Fields(engine::FieldTable<Ringer>& t) { t.Method("Ring", &Ringer::Ring); }
};

}  // namespace
ENGINE_COMPONENT(Ringer);

namespace {

class InvokeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ringer = engine::SceneObject::Create("ringer")->AddComponent<Ringer>();
    }
    Ringer* ringer = nullptr;
};

TEST_F(InvokeTest, CallsOnceAfterTheDelayOnGameTime) {
    ringer->Invoke("Ring", 0.5f);
    EXPECT_TRUE(ringer->IsInvoking("Ring"));
    Runtime().StepFrames(4, 0.1f);
    // Four steps reach 0.4 seconds, short of the 0.5 delay; the fifth reaches it.
    EXPECT_EQ(ringer->rings, 0);
    Runtime().Step(0.1f);
    EXPECT_EQ(ringer->rings, 1);
    EXPECT_FALSE(ringer->IsInvoking());
    Runtime().StepFrames(10, 0.1f);
    EXPECT_EQ(ringer->rings, 1);
}

TEST_F(InvokeTest, RepeatsUntilCancelledByName) {
    ringer->InvokeRepeating("Ring", 0.1f, 0.2f);
    Runtime().StepFrames(5, 0.1f);  // 0.1, 0.3, 0.5
    EXPECT_EQ(ringer->rings, 3);
    ringer->CancelInvoke("Ring");
    EXPECT_FALSE(ringer->IsInvoking("Ring"));
    Runtime().StepFrames(5, 0.1f);
    EXPECT_EQ(ringer->rings, 3);
}

TEST_F(InvokeTest, CancelAllAndDeathEndPendingCalls) {
    ringer->Invoke("Ring", 0.1f);
    ringer->Invoke("Ring", 0.2f);
    // Without a name it drops both pending calls of the same method, not just one.
    ringer->CancelInvoke();
    EXPECT_FALSE(ringer->IsInvoking());
    Runtime().StepFrames(3, 0.1f);
    EXPECT_EQ(ringer->rings, 0);

    ringer->Invoke("Ring", 0.1f);
    // From here the test must not read the ringer, so it passes by stepping on without a crash.
    engine::Object::Destroy(ringer->GetSceneObject());
    Runtime().StepFrames(3, 0.1f);  // nothing runs on the dead component
}

TEST_F(InvokeTest, UnknownMethodIsALoggedErrorAndNothingPends) {
    ringer->Invoke("Nope", 0.1f);
    // The name is checked when Invoke is called, not when the delay is over.
    EXPECT_FALSE(ringer->IsInvoking());
    EXPECT_TRUE(log.Contains("has no method 'Nope'"));
}

}  // namespace
