// Running a few tasks of one computation on threads of their own while the calling thread
// reports their progress: the core's progress callbacks are only ever called from the thread
// that called the core.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace morvix {

// Runs task(0) ... task(n-1) at once (on this thread alone when n is 1 and there is nothing
// to report), and meanwhile turns `progress`, rising from 0 to `total`, into `calls` calls of
// `gauge` (the last ones once every task has ended). The first exception a task throws is
// thrown again here once every task has ended; so is, failing that, the gauge's own exception
// or a thread's failure to start (the tasks left unstarted are then not run).
void runInParallel(size_t n, const std::function<void(size_t)> &task,
                   const std::atomic<int64_t> *progress = nullptr, int64_t total = 0,
                   int32_t calls = 0, const std::function<void(int32_t)> &gauge = {});

// Runs task(i, w) for i = 0 ... n-1 on `threads` threads that take the tasks in turn (w, the
// thread's number below `threads`, for scratch of its own), and calls done(i) on this thread
// for i in order, each once task(i) has ended, so that results come out as from one pass.
// `stop` is asked before each done(i) and while it waits: when it says so, the threads end
// after their current task and false is returned. With `room`, a thread starts a task other
// than the one done() waits for only while room() says so (asked under the runner's lock, and
// again after each done), which bounds the results waiting to be done. The first exception a
// task or done throws is thrown again here once the threads have ended.
bool runInOrder(size_t n, size_t threads, const std::function<void(size_t, size_t)> &task,
                const std::function<void(size_t)> &done, const std::function<bool()> &stop,
                const std::function<bool()> &room = {});

// Threads worth starting for one computation on this machine (at least 1, at most 8).
size_t usefulThreads();

// Threads for a computation asked to run on `requested` threads (0: usefulThreads()), at most
// 64.
size_t threadsFor(size_t requested);

} // namespace morvix
