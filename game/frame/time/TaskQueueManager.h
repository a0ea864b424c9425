#pragma once
// The game's timer service: delays after a time or once a condition holds, loops, and actions
// called every frame. Every timer is a TaskQueue created here and started at once; it is first
// ticked at the manager's next tick. Timers filed under a group name are cancelled together by
// StopGroup: a cancelled timer runs no further action.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GuidGenerator.h"
#include "game/core/ObjectManager.h"
#include "game/frame/time/TaskQueue.h"

class TaskQueueManager : public ObjectManager<TaskQueue> {
public:
    using Action = TaskQueue::Action;
    using TickFunc = TaskQueue::TickFunc;
    using Predicate = TaskQueue::Predicate;
    using IntervalFunc = std::function<float()>;

    static constexpr float FrameDelayInSeconds = 0.02f;

    // Queue ids come from the given generator, which must outlive the manager.
    explicit TaskQueueManager(GuidGenerator& guidGenerator) : _guidGenerator(guidGenerator) {}

    // A delay of 0 or less runs end inside the call and creates nothing.
    void DelayAction(Action end, float delayTimeInSeconds, const std::string& groupName = {});
    // The predicate is asked once inside the call; when it already holds, end runs at once.
    void DelayAction(Action end, Predicate isEnd, const std::string& groupName = {});
    // start runs inside the call; with a delay of 0 or less end follows at once.
    void DelayAction(Action start, Action end, float delayTimeInSeconds, const std::string& groupName = {});
    // Null when the predicate already holds (both actions have run).
    Ptr DelayAction(Action start, Action end, Predicate isEnd, const std::string& groupName = {});
    // A fixed 0.02 s delay, not a count of frames.
    void DelayActionAfterFrames(Action end, const std::string& groupName = {});

    // Runs action every interval until its group is stopped; an interval of 0 or less is an
    // error and schedules nothing.
    void LoopAction(Action action, float totalTimeInSeconds, bool doActionFirst = true,
                    const std::string& groupName = {});
    // Runs action `times` times (-1 without end, any other negative count once), reading the
    // interval before each cycle. The last run ends the loop only, not the rest of its group.
    void LoopAction(Action action, IntervalFunc getTotalTimeInSeconds, bool doActionFirst = true,
                    const std::string& groupName = {}, int times = -1);

    // tick gets every frame's delta, that of the ending frame included; end follows in that frame.
    void TickAction(TickFunc tick, Action end, float totalTimeInSeconds, const std::string& groupName = {});
    void TickAction(TickFunc tick, Action end, Predicate isEnd, const std::string& groupName = {});

    // A registered queue, not started, with a fresh id that no registered queue holds.
    Ptr Create(const std::string& groupName = {});
    Ptr Create(std::uint64_t guid, const std::string& groupName);

    // Marks every queue filed under the name; the registry removes them at its next ticks.
    void StopGroup(const std::string& groupName);

    void Destroy() override;

protected:
    void DestroyObjectReally(const Ptr& obj) override;

private:
    Ptr CreateStarted(const std::string& groupName, std::shared_ptr<TaskQueue::Task> task);

    GuidGenerator& _guidGenerator;
    // Group name to the ids filed under it, in filing order; an id may be filed twice.
    std::map<std::string, std::vector<std::uint64_t>> _groupDictionary;
};
