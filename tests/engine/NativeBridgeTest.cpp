/*
 * Calls classes written in C++ by their Java names and checks what comes back. The fixture
 * registers a new counter class before each test, and JavaClass handles reach it by name for
 * static calls and fields. A failing call does not throw at its caller: it is logged and answers
 * an empty value, so the tests read the log beside the result. Calls the other way go through a
 * proxy, whose Invoke looks up a handler by method name and may run on another thread.
 */
#include "engine/NativeBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/TestWorld.h"

using engine::JavaArgs;
using engine::JavaClass;
using engine::JavaValue;

namespace {

// A small Java class with state: a counter field and methods that read their arguments.
std::shared_ptr<engine::NativeClass> CounterClass() {
    auto cls = std::make_shared<engine::NativeClass>("test.Counter");
    cls->DefineField("count", JavaValue(std::int32_t{0}));
    cls->DefineField("label", JavaValue("none"));
    // The class keeps the lambda below, so the lambda holds a plain pointer. A captured shared
    // pointer would make the class own itself and it would never be freed.
    engine::NativeClass* raw = cls.get();
    cls->DefineStatic("add", [raw](const JavaArgs& args) {
        std::int32_t next = raw->GetStatic("count").As<std::int32_t>() + args.at(0).As<std::int32_t>();
        raw->SetStatic("count", next);
        return JavaValue(next);
    });
    cls->DefineStatic("join", [](const JavaArgs& args) {
        return JavaValue(args.at(0).As<std::string>() + "/" + args.at(1).As<std::string>());
    });
    cls->DefineStatic("fail", [](const JavaArgs&) -> JavaValue {
        throw engine::JavaException("java.lang.IllegalStateException: not ready");
    });
    return cls;
}

class NativeBridgeTest : public WorldTest {
protected:
    void SetUp() override {
        // The counter is registered after the base set-up, and a new one replaces the old, so each
        // test counts from 0.
        WorldTest::SetUp();
        engine::NativeBridge::Register(CounterClass());
    }
};

TEST_F(NativeBridgeTest, StaticCallsAndFieldsKeepTheClassState) {
    JavaClass counter("test.Counter");
    EXPECT_TRUE(counter.Exists());
    EXPECT_EQ(counter.CallStatic<std::int32_t>("add", 5), 5);
    EXPECT_EQ(counter.CallStatic<std::int32_t>("add", 2), 7);
    EXPECT_EQ(counter.GetStatic<std::int32_t>("count"), 7);
    counter.SetStatic("label", "seven");
    EXPECT_EQ(counter.GetStatic<std::string>("label"), "seven");
    EXPECT_EQ(counter.CallStatic<std::string>("join", "a", std::string("b")), "a/b");
    counter.CallStatic("add", 1);  // a void call still runs
    EXPECT_EQ(counter.GetStatic<std::int32_t>("count"), 8);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(NativeBridgeTest, ErrorsAreLoggedAndAnswerTheNeutralValue) {
    struct Case {
        const char* what;
        std::function<std::string()> call;
        engine::LogType type;
        const char* logged;
    };
    JavaClass counter("test.Counter");
    JavaClass missing("test.Missing");
    // Each call asks for a string, so the neutral value is "" in every case. In the last one "add"
    // does run and raises the count, and only its int result is refused.
    const Case cases[] = {
        {"missing class", [&] { return missing.CallStatic<std::string>("x"); }, engine::LogType::Error,
         "java.lang.ClassNotFoundException: test.Missing"},
        {"missing method", [&] { return counter.CallStatic<std::string>("nope"); }, engine::LogType::Exception,
         "NoSuchMethodError"},
        {"missing field", [&] { return counter.GetStatic<std::string>("nope"); }, engine::LogType::Exception,
         "NoSuchFieldError"},
        {"java exception", [&] { return counter.CallStatic<std::string>("fail"); }, engine::LogType::Exception,
         "IllegalStateException: not ready"},
        {"wrong result kind", [&] { return counter.CallStatic<std::string>("add", 1); }, engine::LogType::Error,
         "has the wrong type: int"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(c.call(), "") << c.what;
        EXPECT_EQ(log.Count(c.type, c.logged), 1) << c.what;
    }
    EXPECT_FALSE(missing.Exists());
}

// A proxy that implements a one-method interface and records where it was called.
class RecordingProxy : public engine::JavaProxy {
public:
    RecordingProxy() : JavaProxy("test.IListener") {
        // The handler captures this, so the proxy must stay at its address while it can be called.
        // The atomic member already rules out copying it.
        On("onResult", [this](const JavaArgs& args) {
            result = args.at(0).As<std::string>();
            thread = std::this_thread::get_id();
            calls.fetch_add(1);
            return JavaValue(true);
        });
    }
    std::string result;
    std::thread::id thread;
    std::atomic<int> calls{0};
};

TEST_F(NativeBridgeTest, ProxyIsCalledBackFromTheNativeThread) {
    // The Java side keeps the proxy and answers later from a thread of its own.
    std::thread answer;
    auto cls = std::make_shared<engine::NativeClass>("test.Async");
    cls->DefineStatic("query", [&answer](const JavaArgs& args) {
        auto proxy = args.at(1).As<std::shared_ptr<engine::JavaProxy>>();
        std::string text = args.at(0).As<std::string>();
        // The thread takes its own copies of the proxy pointer and the text, because it may run
        // after query has returned and its arguments are gone.
        answer = std::thread([proxy, text] { proxy->Invoke("onResult", {JavaValue(text + "!")}); });
        return JavaValue();
    });
    engine::NativeBridge::Register(cls);

    auto proxy = std::make_shared<RecordingProxy>();
    JavaClass("test.Async").CallStatic("query", "hello", proxy);
    // The join must come before the checks: result and thread are plain fields written by the
    // other thread. Leaving the thread unjoined would also end the process when it is destroyed.
    answer.join();

    EXPECT_EQ(proxy->calls.load(), 1);
    EXPECT_EQ(proxy->result, "hello!");
    EXPECT_NE(proxy->thread, std::this_thread::get_id());
}

TEST_F(NativeBridgeTest, ProxyUnknownMethodIsLogged) {
    RecordingProxy proxy;
    // The empty argument list does no harm here, since no handler is found and nothing reads
    // argument 0.
    EXPECT_TRUE(proxy.Invoke("onOther", {}).IsNull());
    EXPECT_EQ(log.Count(engine::LogType::Error, "No such proxy method: test.IListener.onOther"), 1);
    EXPECT_EQ(proxy.calls.load(), 0);
}

TEST_F(NativeBridgeTest, HandleFollowsAReplacedClass) {
    JavaClass counter("test.Counter");
    counter.CallStatic("add", 3);
    // The handle was made before this call, yet it must find the new class. One that held on to
    // the old class would still answer 3.
    engine::NativeBridge::Register(CounterClass());  // a fresh class under the same name
    EXPECT_EQ(counter.GetStatic<std::int32_t>("count"), 0);
}

}  // namespace
