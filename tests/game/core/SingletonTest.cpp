/*
 * Pins when the singleton bases create, find, refuse or replace their instance. Plain ones are
 * built on first access, while the component ones live on scene objects and can vanish behind
 * their accessor. What follows then differs: the persistent kind gives null from then on, and the
 * behaviour kind makes a new instance. Two globals count the constructions of Service and make one
 * fail on demand; SetUp puts both back.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// Atomic because the first access may come from several threads at once.
std::atomic<int> g_constructed{0};
bool g_failNext = false;

struct Service : Singleton<Service> {
    Service() {
        if (g_failNext) {
            // Cleared before the throw, so exactly one construction fails and the next attempt can
            // succeed.
            g_failNext = false;
            throw std::runtime_error("not ready");
        }
        // Reached only past the throw, so a failed attempt is not counted.
        ++g_constructed;
    }
};

struct Eager : SimpleSingleton<Eager> {
    // Calls Instance from inside the derived class, so that the test can compare it with
    // GetSingleton.
    static Eager* ViaInstance() { return Instance(); }
};

namespace svc {
// The namespace matters: the warning text names the type as svc.Device, while the scene object is
// named with Device alone.
struct Device : PersistentSingleton<Device> {};
}  // namespace svc

struct Keeper : ComponentSingleton<Keeper> {
    int created = 0;

protected:
    void onCreated() override { ++created; }
};

struct Finder : BehaviourSingleton<Finder> {};

class SingletonTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_constructed = 0;
        g_failNext = false;
    }
};

TEST_F(SingletonTest, FailedConstructionLogsAndTheNextAccessRetries) {
    g_failNext = true;
    // The exception does not reach the caller: it is logged, null comes back, and nothing is kept
    // that would block the next access.
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "not ready"), 1);
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Service::Instance(), s);
    EXPECT_EQ(g_constructed, 1);
}

TEST_F(SingletonTest, ConcurrentFirstAccessCreatesOnce) {
    std::vector<Service*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot, so the vector needs no lock, and it is read only after all
    // threads have joined.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = Service::Instance(); });
    for (auto& t : threads) t.join();
    for (Service* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(g_constructed, 1);
}

TEST_F(SingletonTest, SimpleSingletonAccessorsAgree) {
    EXPECT_EQ(Eager::GetSingleton(), Eager::ViaInstance());
    EXPECT_NE(Eager::GetSingleton(), nullptr);
}

TEST_F(SingletonTest, PersistentCreatesOneNamedKeptObject) {
    svc::Device* d = svc::Device::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetSceneObject()->Name(), "(singleton) Device");
    EXPECT_EQ(d->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(svc::Device::Instance(), d);
    EXPECT_EQ(engine::FindObjectsOfType<svc::Device>().size(), 1u);
}

TEST_F(SingletonTest, PersistentWithTwoInTheSceneLogsAndKeepsOne) {
    engine::SceneObject::Create("a")->AddComponent<svc::Device>();
    engine::SceneObject::Create("b")->AddComponent<svc::Device>();
    svc::Device* d = svc::Device::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "there should never be more than 1 singleton!"), 1);
    // The instance is settled by now, so a second access does not search and log again.
    EXPECT_EQ(svc::Device::Instance(), d);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(engine::FindObjectsOfType<svc::Device>().size(), 2u);
}

TEST_F(SingletonTest, PersistentGivesNullForTheRunOnceOneWasDestroyed) {
    auto* spare = engine::SceneObject::Create("spare")->AddComponent<svc::Device>();
    // The spare was never fetched through Instance, yet its destruction alone is enough: even the
    // live component added next is not returned.
    engine::Object::DestroyImmediate(spare->GetSceneObject());
    engine::SceneObject::Create("other")->AddComponent<svc::Device>();
    EXPECT_EQ(svc::Device::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Warning,
                        "[Singleton] Instance 'svc.Device' already destroyed on application quit. Won't create again - returning null."),
              1);
}

TEST_F(SingletonTest, ComponentSingletonKeepsTheFirstAndDuplicatesDestroyThemselves) {
    Keeper* first = engine::SceneObject::Create("first")->AddComponent<Keeper>();
    engine::SceneObject* second = engine::SceneObject::Create("second");
    Keeper* dup = second->AddComponent<Keeper>();
    // Watches the whole scene object, since the duplicate takes its object with it, and does so
    // only at the next step.
    engine::Ref<engine::SceneObject> secondRef(second);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->created, 1);
    // The creation hook runs for the accepted instance only, never for the duplicate.
    EXPECT_EQ(dup->created, 0);
    Runtime().Step(0.1f);
    EXPECT_FALSE(secondRef);
}

TEST_F(SingletonTest, ComponentSingletonAfterQuitGivesNullOnceGone) {
    // With none in the scene, the access creates an object named after the type.
    Keeper* k = Keeper::Instance();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->created, 1);
    EXPECT_EQ(k->GetSceneObject()->Name(), "Keeper");
    engine::Runtime::Get().SendFocus(true);  // unrelated notifications change nothing
    Runtime().Quit();                          // quit hook, then every object goes
    EXPECT_EQ(Keeper::Instance(), nullptr);
    // The access after quitting must not have created a new object either.
    EXPECT_TRUE(engine::FindObjectsOfType<Keeper>().empty());
}

TEST_F(SingletonTest, BehaviourSingletonIsReplacedAfterItsObjectGoes) {
    Finder* f = Finder::GetSingleton();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Finder::GetSingleton(), f);
    engine::Object::DestroyImmediate(f->GetSceneObject());
    // The destroyed instance is noticed and a fresh object is made, leaving a single Finder in the
    // scene.
    Finder* g = Finder::GetSingleton();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetSceneObject()->Name(), "Finder");
    EXPECT_EQ(engine::FindObjectsOfType<Finder>().size(), 1u);
}

}  // namespace
