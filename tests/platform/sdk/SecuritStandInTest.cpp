#include "platform/sdk/SecuritStandIn.h"

#include <gtest/gtest.h>

#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TestWorld.h"

namespace {

class Listener : public engine::JavaProxy {
public:
    explicit Listener(const char* iface) : JavaProxy(iface) {
        // The handler captures this, so a Listener must not move or die while an answer can still
        // reach it; the tests hold theirs in a shared_ptr.
        On(sdk::SecuritStandIn::WithStringMethod, [this](const engine::JavaArgs& args) {
            text = args.at(0).As<std::string>();
            return engine::JavaValue();
        });
    }
    // Starts as a word no answer gives: a failed query answers with empty text, which must differ
    // from never being called.
    std::string text = "unset";
};

using SecuritStandInTest = WorldTest;

TEST_F(SecuritStandInTest, HostActivityIsAnActivity) {
    auto activity = engine::JavaClass(engine::NativeBridge::HostActivityClass)
                        .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->ClassName(), sdk::NativeStandIns::ActivityClass);
}

TEST_F(SecuritStandInTest, RefusesCallsTheJavaSideWouldRefuse) {
    engine::JavaClass api(sdk::SecuritStandIn::ClassName);
    auto activity = engine::JavaClass(engine::NativeBridge::HostActivityClass)
                        .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
    auto stranger = std::make_shared<engine::NativeObject>("java.lang.Object");
    auto wrongInterface = std::make_shared<Listener>("com.other.Callback");

    EXPECT_EQ(api.CallStatic<std::string>("getNetworkOperator", stranger), "");
    api.CallStatic("GetReferrerUrl", activity, wrongInterface);
    api.CallStatic("GetReferrerUrl", activity);
    sdk::NativeStandIns::Securit().Drain();
    // One refusal each for an object that is no activity, a listener of another interface and a
    // missing listener. They are logged, not thrown into the test, and none counts as a query.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "IllegalArgumentException"), 3);
    EXPECT_EQ(wrongInterface->text, "unset");
    EXPECT_EQ(sdk::NativeStandIns::Securit().ReferrerQueries(), 0);
}

TEST_F(SecuritStandInTest, EachQueryIsAnsweredOnce) {
    sdk::NativeStandIns::Securit().SetAnswerDelay(std::chrono::milliseconds(0));
    engine::JavaClass api(sdk::SecuritStandIn::ClassName);
    auto activity = engine::JavaClass(engine::NativeBridge::HostActivityClass)
                        .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
    auto first = std::make_shared<Listener>(sdk::SecuritStandIn::WithStringInterface);
    auto second = std::make_shared<Listener>(sdk::SecuritStandIn::WithStringInterface);
    api.CallStatic("GetReferrerUrl", activity, first);
    sdk::NativeStandIns::Securit().SetMode(sdk::StandInMode::Fail);
    api.CallStatic("GetReferrerUrl", activity, second);
    sdk::NativeStandIns::Securit().Drain();
    EXPECT_NE(first->text.find("\"referrerUrl\""), std::string::npos);
    // The first query keeps its full answer although the mode changed before Drain; only the
    // second, made in Fail mode, gets empty text.
    EXPECT_EQ(second->text, "");
    EXPECT_EQ(sdk::NativeStandIns::Securit().ReferrerQueries(), 2);
}

}  // namespace
