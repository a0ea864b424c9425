#include "platform/sdk/RemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using sdk::RemoteConfig;
using sdk::RemoteConfigResult;
using sdk::RemoteValueSource;
using sdk::StandInMode;

namespace {

class RemoteConfigTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        // With no delay a drain followed by one frame is enough to complete a request.
        RemoteConfig::SetAnswerDelay(std::chrono::milliseconds(0));
    }

    // A completion that records its result and the thread it ran on.
    struct Outcome {
        // Empty until the completion has run, so tests check it before they look inside.
        std::optional<RemoteConfigResult> result;
        std::thread::id thread;
    };
    // The completion keeps a reference, so the outcome must outlive the request. The tests declare
    // outcomes as locals and wait for them before leaving the scope, unless no answer is due.
    sdk::RemoteConfigCompletion Record(Outcome& outcome) {
        return [&outcome](const RemoteConfigResult& r) {
            outcome.result = r;
            outcome.thread = std::this_thread::get_id();
        };
    }
    // The client's thread answers, then one frame hands the completions over.
    void Answer() {
        // The order matters: with the frame first, the answer could arrive after it and the
        // completion would wait for another frame.
        RemoteConfig::Drain();
        Runtime().Step(0.05f);
    }
    std::string Journal() {
        std::ifstream in(folder / "data/sdk/remote-config.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder folder;
};

TEST_F(RemoteConfigTest, DefaultsThenFetchedValuesOnceActivated) {
    Outcome defaults, fetch, activate, again;
    RemoteConfig::SetDefaultsAsync({{"ActiveCheckType", std::int64_t{5}},
                                    {"ActiveCheckValue", std::int64_t{1}},
                                    {"IsLoadSuccess", false},
                                    {"CheckVersion", std::string("1.0.0")}},
                                   Record(defaults));
    // Only the first half of Answer, to prove that the drain alone runs no completion.
    RemoteConfig::Drain();
    EXPECT_FALSE(defaults.result) << "completions wait for a frame of the main thread";
    Runtime().Step(0.05f);
    ASSERT_TRUE(defaults.result && defaults.result->succeeded);
    EXPECT_EQ(defaults.thread, std::this_thread::get_id());
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckType").LongValue(), 5);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckType").Source(), RemoteValueSource::Default);
    // A key with neither a default nor a fetched value has the Static source and reads as zero.
    EXPECT_EQ(RemoteConfig::GetValue("NextVersion").Source(), RemoteValueSource::Static);
    EXPECT_EQ(RemoteConfig::GetValue("NextVersion").LongValue(), 0);

    // Leaves out ActiveCheckType and CheckVersion, which must keep their defaults after the
    // activation. NextVersion has no default and comes from the fetch alone.
    RemoteConfig::AnswerWith({{"ActiveCheckValue", "3"}, {"IsLoadSuccess", "true"}, {"NextVersion", "120"}});
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(fetch));
    Answer();
    ASSERT_TRUE(fetch.result && fetch.result->succeeded);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").LongValue(), 1) << "fetched is not yet active";

    RemoteConfig::ActivateAsync(Record(activate));
    Answer();
    ASSERT_TRUE(activate.result && activate.result->activated);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckType").LongValue(), 5);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").LongValue(), 3);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").Source(), RemoteValueSource::Remote);
    EXPECT_TRUE(RemoteConfig::GetValue("IsLoadSuccess").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("CheckVersion").StringValue(), "1.0.0");
    EXPECT_EQ(RemoteConfig::GetValue("NextVersion").LongValue(), 120);

    // Nothing was fetched since the last activation, so this one succeeds but reports that it
    // activated nothing.
    RemoteConfig::ActivateAsync(Record(again));
    Answer();
    ASSERT_TRUE(again.result && again.result->succeeded);
    EXPECT_FALSE(again.result->activated);
    EXPECT_EQ(RemoteConfig::Fetches(), 1);

    std::string journal = Journal();
    // The default was given as the integer 5 but is written as the text "5".
    EXPECT_NE(journal.find("defaults {\"ActiveCheckType\":\"5\""), std::string::npos) << journal;
    EXPECT_NE(journal.find("fetch answer {\"ActiveCheckValue\":\"3\""), std::string::npos) << journal;
    // Three is the number of fetched values; the defaults that remain in force are not counted.
    EXPECT_NE(journal.find("activate: 3 values"), std::string::npos) << journal;
}

TEST_F(RemoteConfigTest, AnswersFromAJsonFileReadAtEachFetch) {
    const std::string file = folder / "remote.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // fetch reads it.
    std::ofstream(file) << R"({"MsgID": 7, "IsForceUpdate": true, "CheckVersion": "2.0.1", "Ratio": 0.25})";
    RemoteConfig::AnswerFromJsonFile(file);
    Outcome fetch, activate, broken, missing;
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(fetch));
    RemoteConfig::ActivateAsync(Record(activate));  // queued behind the fetch on the client's thread
    Answer();
    ASSERT_TRUE(fetch.result && fetch.result->succeeded);
    ASSERT_TRUE(activate.result && activate.result->activated);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").LongValue(), 7);
    EXPECT_TRUE(RemoteConfig::GetValue("IsForceUpdate").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("CheckVersion").StringValue(), "2.0.1");
    EXPECT_EQ(RemoteConfig::GetValue("Ratio").DoubleValue(), 0.25);

    // Opening the file again empties it first, so the broken text replaces the valid object.
    std::ofstream(file) << "[1, 2";
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(broken));
    RemoteConfig::Drain();  // the file is read when the service answers
    // Removed after the drain, so the first fetch finds the broken text and the second finds no
    // file. The two must report different errors.
    std::remove(file.c_str());
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(missing));
    Answer();
    ASSERT_TRUE(broken.result && missing.result);
    EXPECT_FALSE(broken.result->succeeded);
    EXPECT_EQ(broken.result->error, file + " is not a JSON object");
    EXPECT_FALSE(missing.result->succeeded);
    EXPECT_EQ(missing.result->error, "cannot read " + file);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").LongValue(), 7) << "a failed fetch leaves the active values";
    EXPECT_NE(Journal().find("fetch failed: " + file + " is not a JSON object"), std::string::npos);
}

TEST_F(RemoteConfigTest, AFailedFetchStillCompletesAndActivationKeepsTheDefaults) {
    RemoteConfig::SetMode(StandInMode::Fail);
    // Values are available, yet the fail mode wins: MsgID must never become 9.
    RemoteConfig::AnswerWith({{"MsgID", "9"}});
    Outcome defaults, fetch, activate;
    RemoteConfig::SetDefaultsAsync({{"MsgID", std::int64_t{0}}}, Record(defaults));
    // Records its result before it throws, so the test can tell that the completion ran. The
    // exception is logged and must not stop the activation's completion, due in the same frame.
    RemoteConfig::FetchAsync(std::chrono::seconds(0), [&](const RemoteConfigResult& r) {
        Record(fetch)(r);
        throw std::runtime_error("caller bug");
    });
    RemoteConfig::ActivateAsync(Record(activate));
    Answer();
    ASSERT_TRUE(defaults.result && fetch.result && activate.result);
    EXPECT_FALSE(fetch.result->succeeded);
    EXPECT_EQ(fetch.result->error, "the service is unavailable");
    // The failed fetch left nothing to activate.
    EXPECT_FALSE(activate.result->activated) << "the completion after a throwing one still ran";
    EXPECT_EQ(log.Count(engine::LogType::Exception, "caller bug"), 1);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").LongValue(), 0);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").Source(), RemoteValueSource::Default);
}

TEST_F(RemoteConfigTest, ASilentServiceNeverCompletes) {
    RemoteConfig::SetMode(StandInMode::NeverAnswer);
    Outcome silent, later;
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(silent));
    RemoteConfig::Drain();
    // Steps through 100 seconds of runtime in large frames, so a late answer or a time-out would
    // show up here.
    Runtime().StepFrames(100, 1.0f);
    EXPECT_FALSE(silent.result);
    EXPECT_EQ(RemoteConfig::Unanswered(), 1);

    // Going back to the answering mode serves new fetches but does not revive the silent one. Both
    // count as fetches.
    RemoteConfig::SetMode(StandInMode::Answer);
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(later));
    Answer();
    EXPECT_TRUE(later.result && later.result->succeeded);
    EXPECT_FALSE(silent.result);
    EXPECT_EQ(RemoteConfig::Fetches(), 2);
    EXPECT_NE(Journal().find("fetch kept without an answer"), std::string::npos);
}

TEST_F(RemoteConfigTest, ACacheExpiryAnswersFromTheLastFetchWhileItIsYoung) {
    RemoteConfig::AnswerWith({{"MsgID", "1"}});
    Outcome first, cached, expired;
    // An expiry of 0 accepts no cached answer, so this fetch asks the service.
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(first));
    Answer();
    RemoteConfig::AnswerWith({{"MsgID", "2"}});
    // The last fetch is far younger than 60 seconds, so it is reused: the fetch succeeds, the
    // count stays at 1 and the new value 2 is not seen yet.
    RemoteConfig::FetchAsync(std::chrono::seconds(60), Record(cached));
    // An empty completion is allowed for a caller that does not need the result.
    RemoteConfig::ActivateAsync({});
    Answer();
    ASSERT_TRUE(cached.result && cached.result->succeeded);
    EXPECT_EQ(RemoteConfig::Fetches(), 1);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").LongValue(), 1);

    // The age follows the runtime's clock, so one step of 61 seconds makes the cached answer too
    // old without any real waiting.
    Runtime().Step(61.0f);
    RemoteConfig::FetchAsync(std::chrono::seconds(60), Record(expired));
    RemoteConfig::ActivateAsync({});
    Answer();
    EXPECT_EQ(RemoteConfig::Fetches(), 2);
    EXPECT_EQ(RemoteConfig::GetValue("MsgID").LongValue(), 2);
}

TEST_F(RemoteConfigTest, ValuesReadAsTheAskedKind) {
    const struct {
        const char* text;
        std::int64_t asLong;
        double asDouble;
        bool asBool;
    } cases[] = {
        {"42", 42, 42, false},     {" -7 ", -7, -7, false},  {"3.9", 3, 3.9, false}, {"1e3", 1000, 1000, false},
        {"1", 1, 1, true},         {"TRUE", 0, 0, true},     {"yes", 0, 0, true},    {"false", 0, 0, false},
        {"abc", 0, 0, false},      {"", 0, 0, false},        {"9e30", INT64_MAX, 9e30, false},
    };
    for (const auto& c : cases) {
        sdk::RemoteConfigValue v(c.text, RemoteValueSource::Remote);
        EXPECT_EQ(v.LongValue(), c.asLong) << c.text;
        EXPECT_EQ(v.DoubleValue(), c.asDouble) << c.text;
        EXPECT_EQ(v.BooleanValue(), c.asBool) << c.text;
        EXPECT_EQ(v.StringValue(), c.text);
    }
}



// Adds a local server with one good route and three that fail in different ways, and sets defaults
// for the tests to fall back on.
class RemoteConfigHttpTest : public RemoteConfigTest {
protected:
    void SetUp() override {
        RemoteConfigTest::SetUp();
        auto& r = server.Routes();
        r.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads the count, so it is
            // atomic.
            ++served;
            res.set_content(R"({"ActiveCheckValue": 3, "IsLoadSuccess": true, "MsgUsers": "all", "Gone": null})",
                            "application/json");
        });
        // The body is a valid object, so the status of 500 alone has to fail the fetch.
        r.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"ActiveCheckValue": 9})", "application/json");
        });
        // The opposite case: a successful status with a body that is not JSON.
        r.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>maintenance</html>", "text/html");
        });
        r.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // Holding comes before the content is set, so the client gets no reply and has to run
            // into its time-out.
            server.Hold();
            res.set_content("{}", "application/json");
        });
        server.Start();
        // Completed here, so the tests start with defaults in force and no request waiting.
        RemoteConfig::SetDefaultsAsync({{"ActiveCheckValue", std::int64_t{1}}, {"IsLoadSuccess", false}}, {});
        Answer();
    }
    void TearDown() override {
        RemoteConfigTest::TearDown();
        server.Stop();
    }
    // Frames until the completion ran; the client's thread is drained before each frame so
    // the answer handed to it reaches the next frame.
    bool Until(const Outcome& outcome) {
        return PumpFrames([&] {
            RemoteConfig::Drain();
            return outcome.result.has_value();
        });
    }

    LocalHttpServer server;
    std::atomic<int> served{0};
};

TEST_F(RemoteConfigHttpTest, EachFetchAsksTheAddressAndActivationAppliesTheReply) {
    RemoteConfig::AnswerFromUrl(server.Url("/config"));
    Outcome fetch, activate;
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(fetch));
    EXPECT_FALSE(fetch.result) << "never inside the call";
    ASSERT_TRUE(Until(fetch));
    EXPECT_TRUE(fetch.result->succeeded);
    EXPECT_EQ(fetch.thread, std::this_thread::get_id());
    // Started once the fetch has completed, so the reply is there to be applied.
    RemoteConfig::ActivateAsync(Record(activate));
    ASSERT_TRUE(Until(activate));
    EXPECT_TRUE(activate.result->activated);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").LongValue(), 3);
    EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").Source(), RemoteValueSource::Remote);
    EXPECT_TRUE(RemoteConfig::GetValue("IsLoadSuccess").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("MsgUsers").StringValue(), "all");
    EXPECT_EQ(RemoteConfig::GetValue("Gone").Source(), RemoteValueSource::Static) << "a null is no value";

    Outcome again;
    // The expiry of 0 rules out the cache, so the server must have been asked twice in all,
    // matching the client's own count.
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(again));
    ASSERT_TRUE(Until(again));
    EXPECT_EQ(served.load(), 2);
    EXPECT_EQ(RemoteConfig::Fetches(), 2);
    EXPECT_NE(Journal().find("fetch GET " + server.Url("/config")), std::string::npos);
}

TEST_F(RemoteConfigHttpTest, ABadReplyFailsTheFetchAndLeavesTheActiveValues) {
    struct Case {
        std::string url;
        std::string error;
    };
    // The expected errors are fragments, found within longer messages. The cases are a bad status,
    // a page that does not parse and an address where nothing accepts the connection.
    const Case cases[] = {
        {server.Url("/broken"), "500"},
        {server.Url("/page"), "is not a JSON object"},
        {LocalHttpServer::RefusingUrl("/config"), "Cannot connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        RemoteConfig::AnswerFromUrl(c.url);
        Outcome fetch, activate;
        RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(fetch));
        ASSERT_TRUE(Until(fetch));
        EXPECT_FALSE(fetch.result->succeeded);
        EXPECT_NE(fetch.result->error.find(c.error), std::string::npos) << fetch.result->error;
        // An activation after the failed fetch must find nothing to apply. The source stays
        // Default, so the 9 in the reply with status 500 did not get through.
        RemoteConfig::ActivateAsync(Record(activate));
        ASSERT_TRUE(Until(activate));
        EXPECT_FALSE(activate.result->activated);
        EXPECT_EQ(RemoteConfig::GetValue("ActiveCheckValue").Source(), RemoteValueSource::Default);
    }
}

TEST_F(RemoteConfigHttpTest, ASilentServerFailsTheFetchAtTheTimeOut) {
    RemoteConfig::AnswerFromUrl(server.Url("/silent"));
    Outcome fetch;
    RemoteConfig::FetchAsync(std::chrono::seconds(0), Record(fetch));
    // Stops two frames short of the time-out. If it were 10 seconds, this would be 198 frames or
    // 9.9 seconds, and the single step after the drain would bring it to 9.95, still below the
    // limit.
    const int framesBefore = static_cast<int>(RemoteConfig::HttpTimeoutSeconds / 0.05) - 2;
    for (int i = 0; i < framesBefore; ++i) Runtime().Step(0.05f);
    // Drained before the frame, so a fetch that had ended too early would be handed over now and
    // caught by the next check.
    RemoteConfig::Drain();
    Runtime().Step(0.05f);
    EXPECT_FALSE(fetch.result) << "still waiting just before the time-out";
    ASSERT_TRUE(Until(fetch));
    EXPECT_FALSE(fetch.result->succeeded);
    EXPECT_NE(fetch.result->error.find("timeout"), std::string::npos) << fetch.result->error;
}

}  // namespace
