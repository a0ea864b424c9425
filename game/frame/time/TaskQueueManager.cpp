/*
 * Turns delays, loops and per-frame actions into one-task queues that the base registry ticks. A
 * request whose condition is already met is mostly answered inside the call without a queue;
 * otherwise the queue gets an id, is filed under its group, registered and started. Loops chain a
 * new queue from the end action of the previous one. A queue outlives its action until its
 * progress reaches 1, so its id and group entry stay in use for some ticks after a short delay has
 * fired.
 */
#include "game/frame/time/TaskQueueManager.h"

#include <algorithm>
#include <utility>

#include "game/frame/log/LogManager.h"

using Task = TaskQueue::Task;

TaskQueueManager::Ptr TaskQueueManager::CreateStarted(const std::string& groupName, std::shared_ptr<Task> task) {
    Ptr queue = Create(groupName);
    queue->AddTaskQueue(std::move(task));
    queue->Start();
    return queue;
}

void TaskQueueManager::DelayAction(Action end, float delayTimeInSeconds, const std::string& groupName) {
    if (delayTimeInSeconds <= 0) {
        // Runs directly in the caller, so an exception reaches it; an action run by a queue goes
        // through Guarded instead.
        if (end) end();
        return;
    }
    CreateStarted(groupName, std::make_shared<Task>(nullptr, nullptr, std::move(end), delayTimeInSeconds));
}

void TaskQueueManager::DelayAction(Action end, Predicate isEnd, const std::string& groupName) {
    // An empty predicate passes this test and makes a task that never ends by itself, so end would
    // not run.
    if (isEnd && isEnd()) {
        if (end) end();
        return;
    }
    CreateStarted(groupName, std::make_shared<Task>(nullptr, nullptr, std::move(end), std::move(isEnd)));
}

void TaskQueueManager::DelayAction(Action start, Action end, float delayTimeInSeconds, const std::string& groupName) {
    if (delayTimeInSeconds <= 0) {
        if (start) start();
        if (end) end();
        return;
    }
    CreateStarted(groupName, std::make_shared<Task>(std::move(start), nullptr, std::move(end), delayTimeInSeconds));
}

TaskQueueManager::Ptr TaskQueueManager::DelayAction(Action start, Action end, Predicate isEnd,
                                                    const std::string& groupName) {
    if (isEnd && isEnd()) {
        if (start) start();
        if (end) end();
        return nullptr;
    }
    return CreateStarted(groupName,
                         std::make_shared<Task>(std::move(start), nullptr, std::move(end), std::move(isEnd)));
}

void TaskQueueManager::DelayActionAfterFrames(Action end, const std::string& groupName) {
    // A task ends only when its time exceeds the delay: at 60 frames a second the first tick gives
    // about 0.0167 s and the second 0.0333 s, so end runs on the second; at 30 frames a second it
    // runs on the first.
    DelayAction(std::move(end), FrameDelayInSeconds, groupName);
}

// Each cycle is a fresh queue with its own id, and the overshoot of the last frame is lost: a 1 s
// interval with 0.4 s frames fires every 1.2 s.
void TaskQueueManager::LoopAction(Action action, float totalTimeInSeconds, bool doActionFirst,
                                  const std::string& groupName) {
    if (totalTimeInSeconds <= 0) {
        LogManager::LogError("循环时间不能小于等于0");
        return;
    }
    if (doActionFirst && action) action();
    Ptr queue = Create(groupName);
    // The cycle's queue is alive while its end action runs; a stopped group has marked it.
    TaskQueue* cycle = queue.get();
    queue->AddTaskQueue(
        nullptr, nullptr,
        [this, action, totalTimeInSeconds, groupName, cycle] {
            if (action) action();
            // Tested after the action, which may itself stop the group; without the test the loop
            // would file a new queue under the name just stopped.
            if (!cycle->IsNeedDestroy()) LoopAction(action, totalTimeInSeconds, false, groupName);
        },
        nullptr, totalTimeInSeconds);
    queue->Start();
}

// For times = 3 with doActionFirst, one run happens here and leaves 2; the first queue runs and
// passes on 1, and the second runs and stops at 0, three runs in all.
void TaskQueueManager::LoopAction(Action action, IntervalFunc getTotalTimeInSeconds, bool doActionFirst,
                                  const std::string& groupName, int times) {
    if (times == 0) return;
    if (doActionFirst) {
        if (action) action();
        if (times != -1 && --times <= 0) return;
    }
    // An interval of 0 or less is accepted here, unlike in the fixed-interval overload: the task
    // then ends on its first tick with a positive delta, so the action runs about once a frame.
    float interval = getTotalTimeInSeconds ? getTotalTimeInSeconds() : 0;
    Ptr queue = Create(groupName);
    TaskQueue* cycle = queue.get();
    queue->AddTaskQueue(
        nullptr, nullptr,
        [this, action, getTotalTimeInSeconds, groupName, times, cycle] {
            if (action) action();
            int left = times;
            // The last run ends this loop only; the other timers of its group go on.
            if (left != -1 && --left <= 0) return;
            if (!cycle->IsNeedDestroy()) LoopAction(action, getTotalTimeInSeconds, false, groupName, left);
        },
        nullptr, interval);
    queue->Start();
}

// No shortcut for a zero time or a predicate that already holds: Task::Tick comes before IsEnd, so
// tick is called at least once before end.
void TaskQueueManager::TickAction(TickFunc tick, Action end, float totalTimeInSeconds, const std::string& groupName) {
    CreateStarted(groupName, std::make_shared<Task>(nullptr, std::move(tick), std::move(end), totalTimeInSeconds));
}

void TaskQueueManager::TickAction(TickFunc tick, Action end, Predicate isEnd, const std::string& groupName) {
    CreateStarted(groupName, std::make_shared<Task>(nullptr, std::move(tick), std::move(end), std::move(isEnd)));
}

TaskQueueManager::Ptr TaskQueueManager::Create(const std::string& groupName) {
    // The kind's 16-bit counter wraps; ids still held by long-lived queues are passed over so
    // that the registry does not refuse the newcomer.
    std::uint64_t guid = _guidGenerator.GenerateGUID(ObjectType::TaskQueue, 0);
    // The bound keeps the search from spinning forever when every id is held.
    for (int tries = 0; tries < 65535 && GetObjectByGUID(guid); ++tries)
        guid = _guidGenerator.GenerateGUID(ObjectType::TaskQueue, 0);
    return Create(guid, groupName);
}

TaskQueueManager::Ptr TaskQueueManager::Create(std::uint64_t guid, const std::string& groupName) {
    auto queue = std::make_shared<TaskQueue>(guid, groupName);
    // Filed first, so a newcomer the registry refuses takes its own entry out again.
    if (!groupName.empty()) _groupDictionary[groupName].push_back(guid);
    Add(queue);
    return queue;
}

void TaskQueueManager::StopGroup(const std::string& groupName) {
    if (groupName.empty()) return;
    auto it = _groupDictionary.find(groupName);
    if (it == _groupDictionary.end()) return;
    // Taken out of the map before the walk, so filing or unfiling under this name meanwhile cannot
    // disturb the list being read. Queues are marked newest first.
    std::vector<std::uint64_t> guids = std::move(it->second);
    _groupDictionary.erase(it);
    for (auto g = guids.rbegin(); g != guids.rend(); ++g) DestroyObject(GetObjectByGUID(*g));
}

void TaskQueueManager::Destroy() {
    _groupDictionary.clear();
    ObjectManager::Destroy();
}

void TaskQueueManager::DestroyObjectReally(const Ptr& obj) {
    if (!obj) return;
    if (!obj->GroupName().empty()) {
        // The group may be gone already, since StopGroup and Destroy drop it before the queues are
        // removed.
        if (auto it = _groupDictionary.find(obj->GroupName()); it != _groupDictionary.end()) {
            auto& guids = it->second;
            // Removes a single entry, so when an id was filed twice the other still lets StopGroup
            // reach the queue holding it.
            if (auto g = std::find(guids.begin(), guids.end(), obj->Guid()); g != guids.end()) guids.erase(g);
            if (guids.empty()) _groupDictionary.erase(it);
        }
    }
    ObjectManager::DestroyObjectReally(obj);
}
