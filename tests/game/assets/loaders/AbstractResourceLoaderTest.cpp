/*
 * Pins down the rules of the loader cache: requests for one class and path share a counted loader,
 * callbacks run once when it finishes, and a released loader is parked until a collection pass
 * disposes of it. Hand-driven loaders let a test pick the moment of success or failure, and
 * another kind fails as soon as it starts. The closing tests use real loader families, where an
 * outer loader holds an inner one that reads the asset file. The cache and its counts are static,
 * so the expected numbers assume nothing is left over from an earlier test.
 */
#include "game/assets/loaders/AbstractResourceLoader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/Time.h"
#include "game/assets/ResourceManager.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

// Completes when the test says so; counts its loads.
class ManualLoader : public AbstractResourceLoader {
public:
    // Opens the protected finish step to the tests, which may call it more than once on the same
    // loader.
    void Finish(LoadedObject result) { OnFinish(std::move(result)); }
    int loads = 0;
    int disposals = 0;

protected:
    // Starts the load without finishing it, so the loader stays pending until Finish is called.
    void AfterInit(const LoaderArgs&) override { ++loads; }
    void DoDispose() override { ++disposals; }
};

// Fails at once, every time it is asked.
class FailingLoader : public AbstractResourceLoader {
public:
    int loads = 0;

protected:
    // Finishes inside the start step, so the failure is already known when AutoNew returns.
    void AfterInit(const LoaderArgs&) override {
        ++loads;
        OnFinish(nullptr);
    }
};

// Behaves the same but is a different type, to show that the cache keeps classes apart.
class OtherManualLoader : public ManualLoader {};

std::shared_ptr<engine::TextAsset> Text(const char* s) {
    // The length comes from strlen, so the closing zero is not part of the asset.
    return std::make_shared<engine::TextAsset>("t", engine::Bytes(s, s + std::strlen(s)));
}

}  // namespace

class AbstractResourceLoaderTest : public LoaderTest {};

TEST_F(AbstractResourceLoaderTest, CacheKeysSeparateWhatTheLastSegmentSeparates) {
    // Paths that differ only in the extension of their last segment share a key. A path with a bar
    // suffix keeps both parts distinct: x.png|1 matches neither x.png|2 nor x.jpg|1.
    struct Case {
        const char* a;
        const char* b;
        bool shared;
    } cases[] = {
        {"a/b.png", "a/b.jpg", true},
        {"a/b", "a/b.wav", true},
        {"a.b/c", "a", false},  // the dot of a folder is not an extension
        {"x.png|1", "x.png|2", false},
        {"x.png|1", "x.jpg|1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbstractResourceLoader::CacheKeyOf(c.a) == AbstractResourceLoader::CacheKeyOf(c.b), c.shared) << c.a << " " << c.b;
    // An extension in the last segment is replaced; where only a folder has a dot, the new one is
    // appended.
    EXPECT_EQ(AbstractResourceLoader::ApplyExtension("Textures/a.jpg", "png"), "Textures/a.png");
    EXPECT_EQ(AbstractResourceLoader::ApplyExtension("Tex.tures/a", "png"), "Tex.tures/a.png");

    auto one = AbstractResourceLoader::AutoNew<ManualLoader>("a/b.png", nullptr);
    auto two = AbstractResourceLoader::AutoNew<ManualLoader>("a/b.jpg", nullptr);
    auto other = AbstractResourceLoader::AutoNew<OtherManualLoader>("a/b.png", nullptr);
    EXPECT_EQ(one, two);
    EXPECT_NE(static_cast<AbstractResourceLoader*>(one.get()), static_cast<AbstractResourceLoader*>(other.get()));
    EXPECT_EQ(one->loads, 1);
    // The count is found by key, so a path without an extension finds the loader made for a/b.png.
    // A path nobody asked for counts 0.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<ManualLoader>("a/b"), 2);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<ManualLoader>("c/d"), 0);
    EXPECT_EQ(one->ClassName(), "ManualLoader");
}

TEST_F(AbstractResourceLoaderTest, CallbacksWaitForTheLoadAndRunOnceInOrder) {
    std::vector<std::string> calls;
    auto first = AbstractResourceLoader::AutoNew<ManualLoader>(
        "t/a", [&](bool ok, const LoadedObject& r) { calls.push_back(std::string("first ") + (ok && r ? "ok" : "fail")); });
    // Joins the pending loader: its callback is queued behind the first and no second load starts.
    auto second = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", [&](bool ok, const LoadedObject&) {
        calls.push_back(std::string("second ") + (ok ? "ok" : "fail"));
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(first->loads, 1);
    first->Finish(Text("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second ok"}));
    EXPECT_GE(first->FinishUsedTime(), 0.0f);
    // A third caller of a complete loader is answered at once.
    AbstractResourceLoader::AutoNew<ManualLoader>("t/a", [&](bool ok, const LoadedObject&) { calls.push_back(ok ? "third ok" : "third fail"); });
    EXPECT_EQ(calls.size(), 3u);
    // The third request counts although its returned pointer was dropped. References are the
    // loader's own tally, not that of the shared pointer, so each request needs its own Release.
    EXPECT_EQ(first->RefCount(), 3);
}

TEST_F(AbstractResourceLoaderTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    int calls = 0;
    auto loader = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", [&](bool, const LoadedObject&) { ++calls; });
    // The throwing callback sits between two counting ones, so a total of 2 shows that the run
    // went on past it.
    loader->AddCallback([](bool, const LoadedObject&) { throw std::runtime_error("bad listener"); });
    loader->AddCallback([&](bool, const LoadedObject&) { ++calls; });
    loader->Finish(Text("x"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "bad listener"), 1);
    // The list was emptied: a second finish calls nobody again.
    loader->Finish(Text("y"));
    EXPECT_EQ(calls, 2);
}

TEST_F(AbstractResourceLoaderTest, AnEmptyPathGivesNoLoaderAndNoCallback) {
    bool called = false;
    // The callback is not even told of a failure, so a caller must check the returned pointer
    // rather than wait for an answer.
    EXPECT_EQ(AbstractResourceLoader::AutoNew<ManualLoader>("", [&](bool, const LoadedObject&) { called = true; }), nullptr);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("[ManualLoader:AutoNew]url为空"));
}

TEST_F(AbstractResourceLoaderTest, AFailedLoadIsTriedAgainOnEveryRequest) {
    int okCalls = 0, failCalls = 0;
    auto cb = [&](bool ok, const LoadedObject&) { ok ? ++okCalls : ++failCalls; };
    auto loader = AbstractResourceLoader::AutoNew<FailingLoader>("t/missing", cb);
    EXPECT_EQ(loader->loads, 2);  // once on creation, once more in the same call
    // Two loads but one report: the callback hears a single failure for each request.
    EXPECT_EQ(failCalls, 1);
    EXPECT_TRUE(loader->IsError());
    EXPECT_TRUE(log.Contains("Null ResultAsset t/missing"));
    AbstractResourceLoader::AutoNew<FailingLoader>("t/missing", cb);
    EXPECT_EQ(loader->loads, 3);
    EXPECT_EQ(failCalls, 2);
    EXPECT_EQ(okCalls, 0);
    EXPECT_EQ(loader->RefCount(), 2);  // failed loads count their references all the same
}

TEST_F(AbstractResourceLoaderTest, ReleasedLoadersParkAreRevivedAndThenDisposed) {
    auto loader = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    loader->Finish(Text("kept"));
    // Release nulls the pointer it is given; this second one keeps the object alive for the checks
    // that follow.
    auto held = loader;
    AbstractResourceLoader::Release(loader);
    EXPECT_EQ(loader, nullptr);
    EXPECT_TRUE(held->IsReadyDisposed());
    EXPECT_EQ(AbstractResourceLoader::UnUsedLoaderCount(), 1);
    // A parked loader does not report success, although it still has its result for a revival.
    EXPECT_FALSE(held->IsSuccess());

    // Asked again before a pass: the same loader, revived, answering with its kept result.
    bool ok = false;
    auto again = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", [&](bool isOk, const LoadedObject& r) {
        ok = isOk && r.AssetAs<engine::TextAsset>()->Text() == "kept";
    });
    EXPECT_EQ(again, held);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(held->IsReadyDisposed());
    EXPECT_EQ(held->loads, 1);
    EXPECT_EQ(AbstractResourceLoader::UnUsedLoaderCount(), 0);

    // Released again and one pass later: gone from the cache; the next request makes a new one.
    AbstractResourceLoader::Release(again);
    // The pass disposes of what is parked. Only the test's own pointer keeps the object readable
    // after that.
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_EQ(held->disposals, 1);
    EXPECT_EQ(AbstractResourceLoader::GetCount<ManualLoader>(), 0);
    auto fresh = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->loads, 1);
}

TEST_F(AbstractResourceLoaderTest, ExtraReleasesNeverTakeTheCountBelowZero) {
    // In a debug build an extra release logs a warning as well as the error.
    engine::Application::SetDebugBuild(true);
    auto loader = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    auto held = loader;
    AbstractResourceLoader::Release(loader);
    // The caller's pointer is null by now, so the extra release goes straight to the object
    // through its base class.
    static_cast<AbstractResourceLoader&>(*held).Release();
    EXPECT_EQ(held->RefCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Too many dipose!"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "RefCount< 0"), 1);
    // The extra release must not park the same loader a second time.
    EXPECT_EQ(AbstractResourceLoader::UnUsedLoaderCount(), 1);
    // A release build mends the count too.
    engine::Application::SetDebugBuild(false);
    static_cast<AbstractResourceLoader&>(*held).Release();
    EXPECT_EQ(held->RefCount(), 0);
    // The log still holds the error from the debug half, hence 2.
    EXPECT_EQ(log.Count(engine::LogType::Error, "RefCount< 0"), 2);
    // Taken again, it counts from one.
    AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    // Without the mending, three releases of one reference would leave -2, and this request would
    // bring it only to -1.
    EXPECT_EQ(held->RefCount(), 1);
}

TEST_F(AbstractResourceLoaderTest, ReleaseAfterCompleteAndForcedLoaders) {
    auto kept = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    bool called = false;
    // The last argument gives the reference back by itself once the load completes. The caller
    // gets null because it has nothing to release.
    EXPECT_EQ(AbstractResourceLoader::AutoNew<ManualLoader>("t/a", [&](bool, const LoadedObject&) { called = true; }, false, true),
              nullptr);
    // The automatic reference is held while the load is pending, so the count is 2 until Finish
    // and 1 after it.
    EXPECT_EQ(kept->RefCount(), 2);
    kept->Finish(Text("x"));
    EXPECT_TRUE(called);
    EXPECT_EQ(kept->RefCount(), 1);

    // The third argument forces a new loader, which stays out of the cache; that is why the same
    // path gives two objects.
    auto a = AbstractResourceLoader::AutoNew<ManualLoader>("t/b", nullptr, true);
    auto b = AbstractResourceLoader::AutoNew<ManualLoader>("t/b", nullptr, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(AbstractResourceLoader::GetCount<ManualLoader>(), 1);  // only t/a
    a->Finish(Text("x"));
    auto aHeld = a;
    AbstractResourceLoader::Release(a);
    // A forced loader is still disposed of by the pass, and its absence from the cache must not be
    // logged as a missing path.
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_EQ(aHeld->disposals, 1);
    EXPECT_FALSE(log.Contains("No Url"));
}

TEST_F(AbstractResourceLoaderTest, TheCollectionPassRunsOnGameTimeEveryInterval) {
    AbstractResourceLoader::InitGcCollect();
    auto loader = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    loader->Finish(Text("x"));
    auto held = loader;
    AbstractResourceLoader::Release(loader);
    const float interval = AbstractResourceLoader::GcIntervalTime();
    EXPECT_FLOAT_EQ(interval, 10.0f);  // a release build outside the editor
    // Time stands still at time scale 0: no pass.
    engine::Time::SetTimeScale(0);
    // 40 steps of 0.3 s make 12 s, longer than the interval, yet no game time passes.
    for (int i = 0; i < 40; ++i) Runtime().Step(0.3f);
    EXPECT_EQ(held->disposals, 0);
    engine::Time::SetTimeScale(1);
    // 32 steps make 9.6 s of game time, just short of the 10 s interval.
    for (int i = 0; i < 32; ++i) Runtime().Step(0.3f);
    EXPECT_EQ(held->disposals, 0);
    // Three more steps reach 10.5 s, so the pass has run.
    for (int i = 0; i < 3; ++i) Runtime().Step(0.3f);
    EXPECT_EQ(held->disposals, 1);
    EXPECT_EQ(AbstractResourceLoader::GetCount<ManualLoader>(), 0);
}

TEST_F(AbstractResourceLoaderTest, WaitingForALoadLogsAFailure) {
    auto loader = AbstractResourceLoader::AutoNew<ManualLoader>("t/a", nullptr);
    bool done = false;
    // The loader is passed by value so that the coroutine holds it across its waits. The flag is a
    // reference, so it has to outlive the routine.
    auto wait = [](std::shared_ptr<AbstractResourceLoader> l, bool& flag) -> engine::Routine {
        co_await AbstractResourceLoader::WaitForCompleteAsync(l);
        flag = true;
    };
    ContextEntranceUtils::StaticStartRoutine(wait(loader, done));
    Runtime().Step(0.02f);
    EXPECT_FALSE(done);
    // A null result ends the wait as well: the routine goes on, and the failure shows in the log
    // rather than as an exception.
    loader->Finish(nullptr);
    Runtime().Step(0.02f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("Load fail : t/a"));
}

class SimpleResourceLoaderTest : public LoaderTest {};

TEST_F(SimpleResourceLoaderTest, AFamilyLoadReadsOnceAndCallsBackInsideLoad) {
    CopyContent("UI/Textures/TileFace.png");
    int calls = 0;
    std::shared_ptr<engine::Texture2D> got;
    // The request says jpg but only the png exists. The family puts its own extension on the path,
    // so the file is still found.
    auto loader = RTextureLoader::Load("UI/Textures/TileFace.jpg", [&](bool ok, std::shared_ptr<engine::Texture2D> t) {
        ++calls;
        if (ok) got = t;
    });
    ASSERT_TRUE(loader);
    // The callback has already run by the time Load returns.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), 32);
    EXPECT_EQ(loader->ResourcePathWithExtension(), "UI/Textures/TileFace.png");
    EXPECT_EQ(loader->Asset(), got);
    // A family loader and its asset-file loader: two classes, two cache entries.
    EXPECT_EQ(AbstractResourceLoader::GetCount<RTextureLoader>(), 1);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RAssetFileLoader<engine::Texture2D>>("UI/Textures/TileFace.png"), 1);
    // A second family over the same asset kind shares the asset-file loader.
    auto lightmap = RTextureLightmapLoader::Load("UI/Textures/TileFace");
    EXPECT_EQ(lightmap->Asset(), got);
    EXPECT_EQ(lightmap->AssetLoader, loader->AssetLoader);
    // One reference from each of the two outer loaders; the file itself has a single loader behind
    // both.
    EXPECT_EQ(loader->AssetLoader->RefCount(), 2);
    EXPECT_EQ(loader->AssetLoader->ResourcePathWithExtension(), "UI/Textures/TileFace.png");

    // Released, then asked for again once the file is gone: revived without reading.
    auto held = loader;
    AbstractResourceLoader::Release(loader);
    std::filesystem::remove(R("UI/Textures/TileFace.png"));
    // With the file gone and the engine's resources reset, a fresh read could not succeed, so a
    // success below has to come from the kept result.
    engine::Resources::ResetForTests();
    calls = 0;
    // Adds only successes, so a failed callback would leave the count at 0.
    auto again = RTextureLoader::Load("UI/Textures/TileFace", [&](bool ok, std::shared_ptr<engine::Texture2D>) { calls += ok; });
    EXPECT_EQ(again, held);
    EXPECT_EQ(calls, 1);
}

TEST_F(SimpleResourceLoaderTest, AFailedLoadHoldsOneInnerReferenceAndGoesAway) {
    int fails = 0;
    // Counts a failure only when the flag is false and the material is null as well.
    auto loader = RMaterialLoader::Load("UI/Materials/None", [&](bool ok, std::shared_ptr<engine::Material> m) { fails += !ok && !m; });
    ASSERT_TRUE(loader);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("file[UI/Materials/None] fail to Load"));
    // Tried twice in the call, yet the inner loader is held once.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RAssetFileLoader<engine::Material>>("UI/Materials/None"), 1);
    AbstractResourceLoader::Release(loader);
    // One call clears both levels: the outer loader goes, and the inner one it held goes with it
    // instead of staying parked.
    ResourceManager::Collect();
    EXPECT_EQ(AbstractResourceLoader::GetCount<RMaterialLoader>(), 0);
    EXPECT_EQ(AbstractResourceLoader::GetCount<RAssetFileLoader<engine::Material>>(), 0);
    EXPECT_EQ(AbstractResourceLoader::UnUsedLoaderCount(), 0);
}
