#pragma once
// Two threads log into a bounded store while the reader keeps taking copies. Every copy must be
// at most the capacity, of whole records, each thread's in the order it logged; the last copy
// the newest records. Empty when all held, else what did not. Shared by the test program and
// the ThreadSanitizer run (tests/tsan/), which is what sees a race.
#include <atomic>
#include <string>
#include <thread>

#include "game/debug/BoundedLog.h"

namespace boundedlograce {

struct Line {
    int thread = 0, seq = 0;
    std::string text;
};

inline std::string TextOf(int thread, int seq) { return "thread " + std::to_string(thread) + " line " + std::to_string(seq); }

inline std::string Check(const std::deque<Line>& copy, std::size_t capacity) {
    if (copy.size() > capacity) return "a copy holds " + std::to_string(copy.size()) + " records";
    int last[2] = {-1, -1};
    for (const Line& l : copy) {
        if (l.thread < 0 || l.thread > 1 || l.text != TextOf(l.thread, l.seq)) return "a torn record: " + l.text;
        if (l.seq <= last[l.thread]) return "out of order: " + l.text;
        last[l.thread] = l.seq;
    }
    return {};
}

inline std::string Run(int linesPerThread = 400, std::size_t capacity = 100) {
    BoundedLog<Line> log(capacity);
    std::atomic<int> done{0};
    auto writer = [&](int thread) {
        for (int i = 0; i < linesPerThread; ++i) log.Add({thread, i, TextOf(thread, i)});
        done.fetch_add(1);
    };
    std::thread a(writer, 0), b(writer, 1);
    std::string fault;
    while (done.load() < 2 && fault.empty()) fault = Check(log.Copy(), capacity);
    a.join();
    b.join();
    if (!fault.empty()) return fault;
    std::deque<Line> last = log.Copy();
    if (last.size() != capacity) return "the last copy holds " + std::to_string(last.size()) + " records";
    if (auto f = Check(last, capacity); !f.empty()) return f;
    // The newest record is the last line of the thread that finished last.
    if (last.back().seq != linesPerThread - 1) return "the newest record is not a thread's last line: " + last.back().text;
    return {};
}

}  // namespace boundedlograce
