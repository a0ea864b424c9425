#include "toolkit/HalvexSecurit.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TestWorld.h"

using Halvex::Securit::HalvexSecurit;
using Halvex::Securit::ReferrerInfo;

namespace {

class HalvexSecuritTest : public WorldTest {
protected:
    sdk::SecuritStandIn& Sdk() { return sdk::NativeStandIns::Securit(); }
    std::optional<ReferrerInfo> answer;
    std::thread::id answerThread;
    // Drain must come before the answer is read: the callback writes these members from another
    // thread and holds a pointer to the fixture.
    void Ask() {
        HalvexSecurit::GetReferrerUrl([this](const ReferrerInfo& info) {
            answer = info;
            answerThread = std::this_thread::get_id();
        });
        Sdk().Drain();
    }
};

TEST_F(HalvexSecuritTest, ReferrerArrivesOnTheSdkThread) {
    Sdk().SetReferrer({"utm_source=ads&utm_campaign=spring", 1700000000, 1700000100, true});
    Ask();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->referrerUrl, "utm_source=ads&utm_campaign=spring");
    EXPECT_EQ(answer->referrerClickTime, 1700000000);
    EXPECT_EQ(answer->appInstallTime, 1700000100);
    EXPECT_TRUE(answer->instantExperienceLaunched);
    EXPECT_EQ(answerThread, Sdk().AnswerThread());
    EXPECT_NE(answerThread, std::this_thread::get_id());
    EXPECT_EQ(log.Count(engine::LogType::Log, "GetReferrerUrl res = {"), 1);
}

TEST_F(HalvexSecuritTest, FailedOrMissingAnswerCallsNothing) {
    Sdk().SetMode(sdk::StandInMode::Fail);
    Ask();
    EXPECT_FALSE(answer);
    EXPECT_EQ(log.Count(engine::LogType::Error, "GetReferrerUrl: the answer is no referrer record"), 1);

    // Removes the error of the failed query, so the empty log at the end speaks for the unanswered
    // one alone.
    log.Clear();
    Sdk().SetMode(sdk::StandInMode::NeverAnswer);
    Ask();
    EXPECT_FALSE(answer);
    EXPECT_EQ(Sdk().Unanswered(), 1);
    // Counts both queries, the failed one and the unanswered one.
    EXPECT_EQ(Sdk().ReferrerQueries(), 2);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(HalvexSecuritTest, OperatorNameAndCode) {
    Sdk().SetOperator("Tele Nord", "24201");
    EXPECT_EQ(HalvexSecurit::getNetworkOperatorName(), "Tele Nord");
    EXPECT_EQ(HalvexSecurit::getNetworkOperator(), "24201");
    Sdk().SetMode(sdk::StandInMode::Fail);
    // The exception raised by the SDK does not reach the caller; it is logged once and the result
    // is empty.
    EXPECT_EQ(HalvexSecurit::getNetworkOperator(), "");
    EXPECT_EQ(log.Count(engine::LogType::Exception, "SecurityException"), 1);
}

TEST_F(HalvexSecuritTest, WithoutTheSdkCallsAreLoggedErrors) {
    engine::NativeBridge::Unregister(HalvexSecurit::ApiClass);
    EXPECT_EQ(HalvexSecurit::getNetworkOperatorName(), "");
    Ask();
    EXPECT_FALSE(answer);
    // One entry for each of the two calls above.
    EXPECT_EQ(log.Count(engine::LogType::Error, "ClassNotFoundException: com.halvex.securit.SecuritSDK"), 2);
}

}  // namespace
