/*
 * Runs a queue of tasks one at a time and reports smoothed progress. Each Tick first moves the
 * progress, then drives the head task; when that task ends it is popped and Start is called again
 * for the next head. After the last pop the queue keeps ticking until the progress reaches 1, then
 * marks itself for destruction and runs EndSignal. That mark is the state queue and tasks share:
 * once it is set, no task action runs.
 */
#include "game/frame/time/TaskQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "game/frame/log/LogManager.h"

namespace {

// Per tick, whatever the frame's delta: from 0, 29 ticks give 0.986 and the 30th is capped at 1.
constexpr float kPercentPerTick = 0.034f;

}  // namespace

TaskQueue::Task::Task(Action start, TickFunc tick, Action end, float totalTimeInSeconds)
    : _start(std::move(start)),
      _tick(std::move(tick)),
      _end(std::move(end)),
      _isUseTime(true),
      _totalTimeInSeconds(totalTimeInSeconds) {}

TaskQueue::Task::Task(Action start, TickFunc tick, Action end, Predicate isEnd)
    : _start(std::move(start)), _tick(std::move(tick)), _end(std::move(end)), _isEnd(std::move(isEnd)) {}

bool TaskQueue::Task::QueueDestroyed() const { return _taskQueue && _taskQueue->IsNeedDestroy(); }

void TaskQueue::Task::Start() {
    if (QueueDestroyed() || !_start) return;
    LogManager::Guarded(_start);
}

void TaskQueue::Task::Tick(float deltaTimeInSecond) {
    if (QueueDestroyed()) return;
    if (_isUseTime) _processedTimeInSeconds += deltaTimeInSecond;
    if (_tick) LogManager::Guarded([&] { _tick(deltaTimeInSecond); });
}

void TaskQueue::Task::End() {
    if (QueueDestroyed() || !_end) return;
    LogManager::Guarded(_end);
}

bool TaskQueue::Task::IsEnd() {
    // Strictly greater: a 0.5 s task fed 0.25 s deltas is still running at 0.5 and ends on the
    // third tick.
    if (_isUseTime) return _processedTimeInSeconds > _totalTimeInSeconds;
    // With neither a duration nor a predicate the task never ends by itself and holds back those
    // behind it.
    if (!_isEnd) return false;
    bool result = true;  // a predicate that throws counts as ended
    LogManager::Guarded([&] { result = _isEnd(); });
    return result;
}

TaskQueue::TaskQueue(std::uint64_t guid, std::string groupName) : GuidObject(guid), _groupName(std::move(groupName)) {}

TaskQueue* TaskQueue::AddTaskQueue(std::shared_ptr<Task> task) {
    if (!task) return nullptr;
    task->_taskQueue = this;
    _totalTimeInSeconds += task->TotalTimeInSeconds();
    // Counts every task ever added and never shrinks. A task added while a lone one runs at
    // progress 0.9 lowers the cap to 0.5, so the progress falls back on the next tick.
    ++_queueTotalSize;
    _actions.push_back(std::move(task));
    return this;
}

TaskQueue* TaskQueue::AddTaskQueue(Action start, TickFunc tick, Action end, Predicate isEnd, float totalTimeInSeconds) {
    if (isEnd)
        return AddTaskQueue(
            std::make_shared<Task>(std::move(start), std::move(tick), std::move(end), std::move(isEnd)));
    return AddTaskQueue(std::make_shared<Task>(std::move(start), std::move(tick), std::move(end), totalTimeInSeconds));
}

TaskQueue* TaskQueue::AddTaskQueue(Action start, float totalTimeInSeconds) {
    return AddTaskQueue(std::make_shared<Task>(std::move(start), nullptr, nullptr, totalTimeInSeconds));
}

void TaskQueue::Start(Action endAction) {
    if (IsNeedDestroy()) return;
    _isStarting = true;
    // Raises only the reported total; no task runs longer for it.
    _totalTimeInSeconds = std::max(_totalTimeInSeconds, MinProcessTimeInSeconds);
    _processedPercent = QueueProcessPercent();
    // TickProcess calls Start with no argument between tasks, so the signal set at first must
    // survive.
    if (endAction) EndSignal = std::move(endAction);
    if (!_actions.empty()) {
        std::shared_ptr<Task> head = _actions.front();
        head->Start();
    }
}

void TaskQueue::Tick(float deltaTimeInSecond) {
    if (!_isStarting || IsNeedDestroy() || _pause) return;
    LogManager::Guarded([&] {
        TickPercent();
        TickProcess(deltaTimeInSecond);
    });
}

void TaskQueue::End() {
    if (IsNeedDestroy()) return;
    _processedPercent = 1;
    // Marked before the signal runs, so an End called from inside it returns at once.
    SetIsNeedDestroy(true);
    if (EndSignal) EndSignal();
}

float TaskQueue::QueueProcessPercent() const {
    if (_queueTotalSize == 0) return 1;
    return 1 - static_cast<float>(_actions.size()) / static_cast<float>(_queueTotalSize);
}

float TaskQueue::QueueProcessPercentEnd() const {
    if (_actions.empty() || _queueTotalSize == 0) return 1;
    // With four tasks added and the second running, three remain: this gives 0.5, while
    // QueueProcessPercent gives 0.25.
    return 1 - static_cast<float>(_actions.size() - 1) / static_cast<float>(_queueTotalSize);
}

void TaskQueue::TickPercent() {
    _processedPercent = std::min(_processedPercent + kPercentPerTick, QueueProcessPercentEnd());
}

void TaskQueue::TickProcess(float deltaTimeInSecond) {
    // Tested before the head is ticked, so the end signal comes at the earliest one tick after the
    // last task was popped.
    if (IsEnd() && !IsNeedDestroy()) {
        _processedPercent = 1;
        SetIsNeedDestroy(true);
        if (EndSignal) EndSignal();
    }
    if (_actions.empty()) return;
    // Held here: the actions below may add tasks to this queue.
    std::shared_ptr<Task> head = _actions.front();
    head->Tick(deltaTimeInSecond);
    if (!head->IsEnd()) return;
    head->End();
    // Popped only if still in front, so an action that changed the queue cannot cost another task
    // its turn.
    if (!_actions.empty() && _actions.front() == head) _actions.pop_front();
    // The next task starts in this frame but is first ticked in the next; time by which the last
    // one overshot is not carried over.
    if (!_actions.empty()) Start();
}
