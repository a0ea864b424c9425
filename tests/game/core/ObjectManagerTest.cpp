/*
 * Tests the frame cycle of an object manager with probes that write their calls into a shared
 * journal. Added objects stay pending, and a tick first settles waiting adds and destroys, then
 * ticks the live objects in id order. An object flagged for destruction still gets that frame's
 * tick, is queued after it and is destroyed in the next frame. Comparing whole journals checks the
 * order of calls as well as their number.
 */
#include "game/core/ObjectManager.h"

#include <functional>
#include <stdexcept>

#include "tests/support/TestWorld.h"

namespace {

// Writes "tick <id>" and "destroy <id>" into a shared journal.
class Probe : public GuidObject {
public:
    Probe(std::uint64_t guid, std::vector<std::string>& journal) : GuidObject(guid), _journal(journal) {}
    void Tick(float) override {
        _journal.push_back("tick " + ToString());
        // Runs after the line is written, so a tick whose hook throws still shows in the journal.
        if (onTick) onTick();
    }
    void FixedTick(float) override { _journal.push_back("fixed " + ToString()); }
    void Destroy() override {
        ++destroys;
        _journal.push_back("destroy " + ToString());
    }
    std::function<void()> onTick;
    int destroys = 0;

private:
    // Held by reference, so the journal must outlive the calls made on the probe.
    std::vector<std::string>& _journal;
};

class ProbeManager : public ObjectManager<Probe> {
public:
    // Returns the probe even when Add refuses it, which lets a test look at what became of it.
    std::shared_ptr<Probe> Make(std::uint64_t guid) {
        auto p = std::make_shared<Probe>(guid, journal);
        Add(p);
        return p;
    }
    std::vector<std::string> journal;
};

class ObjectManagerTest : public WorldTest {
protected:
    std::vector<std::string> Frame() {
        // Cleared first, so lines written between two frames, such as an immediate destroy, are
        // not in the result.
        m.journal.clear();
        m.Tick(0.05f);
        return m.journal;
    }
    ProbeManager m;
    using Lines = std::vector<std::string>;
};

TEST_F(ObjectManagerTest, TicksInIdOrderFromTheFrameAfterTheAdd) {
    m.Make(5);
    m.Make(3);
    EXPECT_EQ(m.GetObjectByGUID(5)->Guid(), 5u);  // pending objects are found
    EXPECT_EQ(Frame(), (Lines{"tick 3", "tick 5"}));
    m.Make(4);
    // Live ids come first in order, then the pending ones, which puts 4 last.
    EXPECT_EQ(m.GetAllAliveObjectGuids(), (std::vector<std::uint64_t>{3, 5, 4}));
    EXPECT_EQ(Frame(), (Lines{"tick 3", "tick 4", "tick 5"}));
    EXPECT_FALSE(m.GetObjectByGUID(GUID::GuidInvalidValue));
    EXPECT_FALSE(m.GetObjectByGUID(6));
    m.journal.clear();
    m.FixedTick(0.02f);
    EXPECT_EQ(m.journal, (Lines{"fixed 3", "fixed 4", "fixed 5"}));
}

TEST_F(ObjectManagerTest, RetiredObjectIsTickedOnceMoreThenDestroyed) {
    auto a = m.Make(1);
    m.DestroyObject(a);  // added and flagged in the same frame
    EXPECT_EQ(Frame(), (Lines{"tick 1"}));
    // The queued object is destroyed before the pass and gets no tick in this frame.
    EXPECT_EQ(Frame(), (Lines{"destroy 1"}));
    EXPECT_EQ(Frame(), (Lines{}));
    EXPECT_EQ(a->destroys, 1);
}

TEST_F(ObjectManagerTest, AddsAndDestroysDuringATickWaitForTheNextFrame) {
    auto a = m.Make(1);
    auto b = m.Make(2);
    Frame();
    a->onTick = [&] {
        a->onTick = nullptr;
        m.Make(3);
        m.DestroyObject(2);
    };
    // 3 is pending, 2 is flagged but still ticked, and queued after its tick.
    EXPECT_EQ(Frame(), (Lines{"tick 1", "tick 2"}));
    EXPECT_EQ(Frame(), (Lines{"destroy 2", "tick 1", "tick 3"}));
    // An object taken out at once from inside the pass is not reached.
    a->onTick = [&] { m.DestroyObjectImmediately(3); };
    EXPECT_EQ(Frame(), (Lines{"tick 1", "destroy 3"}));
    EXPECT_EQ(b->destroys, 1);
}

TEST_F(ObjectManagerTest, OneObjectsExceptionIsLoggedAndTheOthersGoOn) {
    auto a = m.Make(1);
    m.Make(2);
    Frame();
    a->onTick = [] { throw std::runtime_error("boom"); };
    EXPECT_EQ(Frame(), (Lines{"tick 1", "tick 2"}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "boom"), 1);
    // The exception does not retire the object: it is ticked again in the next frame.
    EXPECT_EQ(Frame(), (Lines{"tick 1", "tick 2"}));
}

TEST_F(ObjectManagerTest, ANewcomerWithATakenIdIsDestroyedNotDropped) {
    auto live = m.Make(7);
    Frame();
    auto twin = m.Make(7);  // the id is live: refused when the adds are applied
    auto triplet = m.Make(7);  // the id is pending: refused at once
    EXPECT_EQ(triplet->destroys, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "_needAdds exist key, 7"), 1);
    // The one destroy line is the twin's. The triplet's was written during Make and cleared before
    // the frame.
    EXPECT_EQ(Frame(), (Lines{"destroy 7", "tick 7"}));
    EXPECT_EQ(twin->destroys, 1);
    EXPECT_EQ(live->destroys, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "_objects exist key, 7"), 1);
    EXPECT_EQ(m.GetObjectByGUID(7), live);
}

TEST_F(ObjectManagerTest, DestroyImmediatelyTakesOnlyThatObject) {
    auto live = m.Make(7);
    Frame();
    auto twin = m.Make(7);
    // Given the object, the manager removes the pending twin and leaves the live one with the same
    // id. Given the id, further down, it takes the live one.
    m.DestroyObjectImmediately(twin);
    EXPECT_EQ(twin->destroys, 1);
    EXPECT_EQ(m.GetAllAliveObjectGuids(), (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(m.GetObjectByGUID(7), live);
    m.DestroyObjectImmediately(7);
    EXPECT_EQ(live->destroys, 1);
    EXPECT_TRUE(m.GetAllAliveObjectGuids().empty());
}

TEST_F(ObjectManagerTest, DestroyAllDestroysLiveAndPendingOnce) {
    auto a = m.Make(1);
    Frame();
    auto b = m.Make(2);
    m.DestroyObject(a);
    Frame();  // a is queued now
    auto c = m.Make(3);
    // At this point a is queued for destruction, b is live and c is pending, so one call has to
    // cover all three states.
    m.Destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 1);
    EXPECT_EQ(c->destroys, 1);
    EXPECT_TRUE(m.GetAllAliveObjects().empty());
    // Shows that the queue was emptied too; otherwise a would be destroyed a second time here.
    EXPECT_EQ(Frame(), (Lines{}));
}

}  // namespace
