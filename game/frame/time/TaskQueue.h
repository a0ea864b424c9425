#pragma once
// A timer: tasks run one after another, each with optional start, per-frame and end actions,
// ended by a duration or by a predicate. The queue also keeps a smoothed progress in 0..1 that
// climbs 0.034 a tick towards the share finished at the end of the running task; the queue's
// own end signal waits until that progress reaches 1, so it comes about 30 ticks after the start
// at the earliest. An exception from any action is logged and the queue goes on.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "game/core/GuidObject.h"

class TaskQueue : public GuidObject {
public:
    using Action = std::function<void()>;
    using TickFunc = std::function<void(float)>;
    using Predicate = std::function<bool()>;

    class Task {
    public:
        Task() = default;
        // A timed task: it ends in the first tick in which its summed deltas exceed the duration.
        Task(Action start, TickFunc tick, Action end, float totalTimeInSeconds);
        // A predicate task: it ends in the first tick in which the predicate holds (or throws).
        Task(Action start, TickFunc tick, Action end, Predicate isEnd);

        float TotalTimeInSeconds() const { return _totalTimeInSeconds; }

        // Each step does nothing once the owning queue is marked for destruction.
        void Start();
        void Tick(float deltaTimeInSecond);
        void End();
        bool IsEnd();

    private:
        friend class TaskQueue;
        bool QueueDestroyed() const;

        Action _start;
        TickFunc _tick;
        Action _end;
        Predicate _isEnd;
        bool _isUseTime = false;
        TaskQueue* _taskQueue = nullptr;
        float _processedTimeInSeconds = 0;
        float _totalTimeInSeconds = 0;
    };

    static constexpr float MinProcessTimeInSeconds = 0.5f;

    explicit TaskQueue(std::uint64_t guid, std::string groupName = {});

    // Appends the task and makes it ours; null for a null task. Works before or after Start.
    TaskQueue* AddTaskQueue(std::shared_ptr<Task> task);
    // A predicate task when isEnd is set (the duration is then ignored), else a timed one.
    TaskQueue* AddTaskQueue(Action start, TickFunc tick = nullptr, Action end = nullptr, Predicate isEnd = nullptr,
                            float totalTimeInSeconds = 0);
    TaskQueue* AddTaskQueue(Action start, float totalTimeInSeconds);

    // Runs the head task's start inside the call; an empty endAction keeps the one set before.
    void Start(Action endAction = nullptr);
    void PauseOrRestart(bool isPause = false) { _pause = isPause; }
    void Tick(float deltaTimeInSecond) override;
    bool IsEnd() const { return _actions.empty() && ProcessedPercent() >= 1; }
    // Ends at once: progress 1, marked for destruction, the end signal run; the tasks left run
    // nothing more.
    void End();

    const std::string& GroupName() const { return _groupName; }
    float TotalTimeInSeconds() const { return _totalTimeInSeconds; }
    float ProcessedPercent() const { return _processedPercent; }
    void SetProcessedPercent(float value) { _processedPercent = value; }
    // The share of finished tasks; 1 for a queue that never had one.
    float QueueProcessPercent() const;
    // The share finished once the running task ends.
    float QueueProcessPercentEnd() const;

    Action EndSignal;

private:
    void TickPercent();
    void TickProcess(float deltaTimeInSecond);

    std::string _groupName;
    float _totalTimeInSeconds = 0;
    float _processedPercent = 0;
    std::deque<std::shared_ptr<Task>> _actions;
    bool _isStarting = false;
    bool _pause = false;
    int _queueTotalSize = 0;
};
