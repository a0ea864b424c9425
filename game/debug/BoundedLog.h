#pragma once
// The last N records of a log that any thread may append to: the store has its own lock, and
// readers take a whole copy under it, so a reader never sees a record half written or the list
// half shifted.
#include <cstddef>
#include <deque>
#include <mutex>

template <class Record>
class BoundedLog {
public:
    explicit BoundedLog(std::size_t capacity) : _capacity(capacity) {}

    void Add(const Record& record) {
        std::lock_guard lock(_lock);
        if (_capacity == 0) return;
        if (_records.size() >= _capacity) _records.pop_front();
        _records.push_back(record);
    }
    // Oldest first.
    std::deque<Record> Copy() const {
        std::lock_guard lock(_lock);
        return _records;
    }
    void Clear() {
        std::lock_guard lock(_lock);
        _records.clear();
    }

private:
    const std::size_t _capacity;
    mutable std::mutex _lock;
    std::deque<Record> _records;
};
