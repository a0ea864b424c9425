/*
 * Feeds the countdown manager engine frames and compares the whole numbers its delegates receive.
 * Adding a countdown calls its delegate at once with the duration cut to an integer. After that a
 * pass reports when more than one second has gone by since the last pass, and takes off the whole
 * seconds in that gap. The manager is a shared instance and its entries sit in a static list under
 * string keys, so a key used again meets the earlier entry.
 */
#include "game/frame/time/CountDownTimeManager.h"

#include <stdexcept>
#include <vector>

#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

class CountDownTimeManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        countDown = CountDownTimeManager::Instance();
    }
    // One frame of the engine's clock, then the manager's step.
    void Frame(float seconds) {
        Runtime().Step(seconds);
        countDown->Tick(engine::Time::DeltaTime());
    }
    // The returned delegate keeps a reference to the list, so the list must outlive the
    // countdown's last call.
    CountDownTimeManager::TimeCalcIntDelegate Record(std::vector<int>& into) {
        return [&into](int left) { into.push_back(left); };
    }
    CountDownTimeManager* countDown = nullptr;
    using Calls = std::vector<int>;
};

TEST_F(CountDownTimeManagerTest, CountsDownOnRealTimeOnceASecond) {
    engine::Time::SetTimeScale(0);  // a paused game does not stop it
    Calls calls;
    EXPECT_TRUE(countDown->AddEveryDelegateToTimeCalc("GameCountDown", 3, Record(calls)));
    EXPECT_EQ(calls, (Calls{3}));
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_EQ(calls, (Calls{3}));  // no pass within the first second
    for (int i = 0; i < 20; ++i) Frame(0.25f);
    // Passes at 1.25, 2.5 and 3.75 s; the last one ends the countdown.
    EXPECT_EQ(calls, (Calls{3, 2, 1, 0}));
    EXPECT_TRUE(countDown->IsTimeCalcKeyExist("GameCountDown"));
    // 24 frames of 0.25 s make 6 s: a finished countdown stops calling its delegate but keeps its
    // entry, and its time runs on past the duration of 3.
    EXPECT_FLOAT_EQ(countDown->GetCalcTime("GameCountDown"), 6.0f);
}

TEST_F(CountDownTimeManagerTest, AFrameLongerThanASecondSkipsAValue) {
    Calls calls;
    countDown->AddEveryDelegateToTimeCalc("HeartKey", 3, Record(calls));
    for (int i = 0; i < 5; ++i) Frame(0.25f);
    // Two seconds pass between two passes, so 2 is taken off at once: 2 becomes 0 and the value 1
    // is not reported.
    Frame(2.0f);  // from 1.25 s to 3.25 s: past the end in one frame
    for (int i = 0; i < 10; ++i) Frame(0.25f);
    EXPECT_EQ(calls, (Calls{3, 2, 0}));

    // A duration that is no whole number can show 0 while it still runs.
    Calls fraction;
    countDown->AddEveryDelegateToTimeCalc("GameFreeze", 2.9f, Record(fraction));
    for (int i = 0; i < 20; ++i) Frame(0.25f);
    // 2.9 is cut to 2 and each pass, 1.25 s apart, takes off 1. At 2.5 s the countdown still runs
    // and shows 0; the closing pass at 3.75 s then gives -1, so the final value is not held at
    // zero.
    EXPECT_EQ(fraction, (Calls{2, 1, 0, -1}));
}

TEST_F(CountDownTimeManagerTest, StartingReplacesAndEmptyDurationsAddNothing) {
    Calls old, replacement, none;
    countDown->AddEveryDelegateToTimeCalc("k", 10, Record(old));
    Frame(0.5f);
    EXPECT_TRUE(countDown->AddEveryDelegateToTimeCalc("k", 5, Record(replacement)));
    for (int i = 0; i < 6; ++i) Frame(0.5f);
    EXPECT_EQ(old, (Calls{10}));
    // Passes fall 1.5 s and 3 s after the restart. Each gap of 1.5 s counts as 1, so after 3 s the
    // value is 3 and not 2: the fractions are lost.
    EXPECT_EQ(replacement, (Calls{5, 4, 3}));
    EXPECT_EQ(CountDownTimeManager::TimeCalc::TimeCalcList.size(), 1u);

    EXPECT_FALSE(countDown->AddEveryDelegateToTimeCalc("zero", 0, Record(none)));
    EXPECT_FALSE(countDown->AddEveryDelegateToTimeCalc("nan", std::nanf(""), Record(none)));
    // A refused duration still calls the delegate once with 0, so a display is brought to zero
    // although nothing was stored.
    EXPECT_EQ(none, (Calls{0, 0}));
    EXPECT_FALSE(countDown->IsTimeCalcKeyExist("zero"));
    // Starting under a present key with nothing to add still removes the old one.
    EXPECT_FALSE(countDown->AddEveryDelegateToTimeCalc("k", -1));
    EXPECT_FALSE(countDown->IsTimeCalcKeyExist("k"));
    EXPECT_FALSE(countDown->RemoveFromTimeCalc("missing"));
}

TEST_F(CountDownTimeManagerTest, StopAndRestart) {
    Calls calls;
    countDown->AddEveryDelegateToTimeCalc("offer", 4, Record(calls));
    Frame(1.5f);
    countDown->StopCalc("offer");
    // A stopped countdown reads -1, and so does a removed one further down. IsTimeCalcKeyExist is
    // what tells the two apart.
    EXPECT_FLOAT_EQ(countDown->GetCalcTime("offer"), -1);
    EXPECT_TRUE(countDown->IsTimeCalcKeyExist("offer"));
    Frame(1.5f);
    EXPECT_EQ(calls, (Calls{4, 3}));
    countDown->StartCalc("offer");
    Frame(1.5f);
    EXPECT_EQ(calls, (Calls{4, 3, 3}));  // from the full duration again
    EXPECT_FLOAT_EQ(countDown->GetCalcTime("offer"), 1.5f);
    EXPECT_TRUE(countDown->RemoveFromTimeCalc("offer"));
    EXPECT_FALSE(countDown->IsTimeCalcKeyExist("offer"));
    EXPECT_FLOAT_EQ(countDown->GetCalcTime("offer"), -1);
}

TEST_F(CountDownTimeManagerTest, EndlessTickerAndOtherKeys) {
    Calls ticker;
    // This duration is 2 to the power of 31, one above the largest int, and the first value shown
    // is the largest int. Each frame of 1.25 s then makes one pass.
    countDown->AddEveryDelegateToTimeCalc("ticker", 2147483648.0f, Record(ticker));
    for (int i = 0; i < 3; ++i) Frame(1.25f);
    EXPECT_EQ(ticker, (Calls{2147483647, 2147483646, 2147483645, 2147483644}));

    using Type = CountDownTimeDefine::CountDownType;
    EXPECT_TRUE(countDown->AddEveryDelegateToTimeCalc(Type::YouTianBox, 5));
    // An enum key is stored under its name, so text and enum reach the same entry. A value without
    // a name, 42 below, is stored as its decimal text.
    EXPECT_TRUE(countDown->IsTimeCalcKeyExist("YouTianBox"));
    EXPECT_TRUE(countDown->RemoveFromTimeCalc(Type::YouTianBox));
    EXPECT_TRUE(countDown->AddEveryDelegateToTimeCalc(static_cast<Type>(42), 5));
    EXPECT_TRUE(countDown->IsTimeCalcKeyExist("42"));

    EXPECT_EQ(countDown->AddEveryDelegateToTimeCalc(5), "");
    EXPECT_EQ(log.Count(engine::LogType::Error, "no GuidGenerator"), 1);
    GuidGenerator guids;
    guids.Init();
    countDown->SetGuidGenerator(&guids);
    std::string key = countDown->AddEveryDelegateToTimeCalc(5);
    // A generated key is a number written as text, with 8 in the bits from 24 up and a counter
    // from 1 below them: 134217728 + 1 gives "134217729".
    EXPECT_EQ(key, std::to_string((8u << 24) | 1u));
    EXPECT_TRUE(countDown->IsTimeCalcKeyExist(key));
    // The generator is local to this test while the manager is shared, so the pointer is taken
    // back before the generator is destroyed.
    countDown->SetGuidGenerator(nullptr);
}

TEST_F(CountDownTimeManagerTest, AThrowingDelegateEndsThePassWhichRunsAgain) {
    Calls second;
    bool thrown = false;
    countDown->AddEveryDelegateToTimeCalc("first", 10, [&](int left) {
        // The first condition spares the call with 10 made while adding, which would otherwise
        // throw here. The flag lets the repeated pass succeed.
        if (left < 10 && !thrown) {
            thrown = true;
            throw std::runtime_error("broke");
        }
    });
    countDown->AddEveryDelegateToTimeCalc("second", 10, Record(second));
    Runtime().Step(1.5f);
    // The time given to Tick is 0 and the pass is due all the same, since it is measured on the
    // engine's clock.
    EXPECT_THROW(countDown->Tick(0), std::runtime_error);
    EXPECT_EQ(second, (Calls{10}));
    Frame(0.1f);
    // The failed pass was not marked as done, so 0.1 s later it is due again, and this time it
    // reaches the second countdown.
    EXPECT_EQ(second, (Calls{10, 9}));
}

}  // namespace
