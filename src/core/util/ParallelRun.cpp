/*
 * Runs tasks on threads while the calling thread keeps all progress callbacks. runInParallel
 * starts one thread per task and polls an atomic progress counter every 20 ms to turn it into
 * gauge calls. runInOrder runs tasks on a pool that takes indices from a shared counter while the
 * caller consumes results strictly in index order through done. Each function guards its shared
 * state with one mutex and condition variable, keeps the first task exception, and rethrows it on
 * the calling thread only after its threads have ended.
 */
#include "util/ParallelRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morvix {

void runInParallel(size_t n, const std::function<void(size_t)> &task,
                   const std::atomic<int64_t> *progress, int64_t total, int32_t calls,
                   const std::function<void(int32_t)> &gauge) {
    const bool reporting = gauge && progress && calls > 0 && total > 0;
    // A single task with nothing to report runs inline with no thread, and its exception
    // propagates directly.
    if (n == 1 && !reporting) {
        task(0);
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    size_t running = 0;
    std::exception_ptr failure;
    // A thread that could not start, or the gauge's own exception: the threads that run are
    // waited for before it is thrown.
    std::exception_ptr refused;
    std::vector<std::thread> threads;
    threads.reserve(n);
    // The loop stops at the first thread that fails to start, leaving the later tasks unstarted.
    for (size_t i = 0; i < n && !refused; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Counting the thread before it exists keeps the wait loop from seeing zero while a
            // thread is still starting; a refused start undoes the count.
            ++running;
        }
        try {
            threads.emplace_back([&, i] {
                std::exception_ptr caught;
                try {
                    task(i);
                } catch (...) {
                    caught = std::current_exception();
                }
                std::lock_guard<std::mutex> lock(mutex);
                if (caught && !failure)
                    failure = caught;
                if (--running == 0)
                    ended.notify_one();
            });
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            refused = std::current_exception();
        }
    }
    int32_t done = 0;
    auto report = [&](int64_t reached) {
        const auto due = static_cast<int32_t>(
            std::min<int64_t>(calls, reached * static_cast<int64_t>(calls) / total));
        for (; done < due; ++done)
            gauge(0);
    };
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            ended.wait_for(lock, std::chrono::milliseconds(20));
            if (reporting && !refused) {
                // The gauge runs without the lock so finishing threads can update running
                // meanwhile; after a gauge exception reporting stops, but the tasks still run to
                // their end.
                lock.unlock();
                try {
                    report(progress->load(std::memory_order_relaxed));
                } catch (...) {
                    refused = std::current_exception();
                }
                lock.lock();
            }
        }
    }
    // Every thread has decremented running but may still be leaving its lambda; joining keeps the
    // locals it uses alive until then.
    for (std::thread &t : threads)
        t.join();
    // Makes the remaining calls so that a run with no gauge failure ends with exactly `calls`
    // calls.
    if (reporting && !refused)
        report(total);
    if (failure)
        std::rethrow_exception(failure);
    if (refused)
        std::rethrow_exception(refused);
}

bool runInOrder(size_t n, size_t threads, const std::function<void(size_t, size_t)> &task,
                const std::function<void(size_t)> &done, const std::function<bool()> &stop,
                const std::function<bool()> &room) {
    std::mutex mutex;
    std::condition_variable signal;
    std::vector<uint8_t> ended(n, 0);
    size_t next = 0, awaited = 0; // the next task to start, the next one to be done
    bool halt = false;
    std::exception_ptr failure;
    auto worker = [&](size_t w) {
        while (true) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(mutex);
                signal.wait(
                    lock, [&] { return halt || next >= n || next == awaited || !room || room(); });
                if (halt || next >= n)
                    return;
                i = next++;
            }
            std::exception_ptr caught;
            try {
                task(i, w);
            } catch (...) {
                caught = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (caught && !failure)
                    failure = caught;
                // Any task exception halts the run: workers take no new task, and the caller's
                // wait sees halt and rethrows through fail().
                halt = halt || caught != nullptr;
                ended[i] = 1;
            }
            signal.notify_all();
        }
    };
    std::vector<std::thread> pool;
    // Ends the threads on every way out, an exception of done() included.
    struct Fin {
        std::function<void()> f;
        ~Fin() { f(); }
    } fin{[&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            halt = true;
        }
        signal.notify_all();
        for (std::thread &t : pool)
            t.join();
        pool.clear();
    }};
    // Between 1 and n threads; with n of 0 none start and the loop below returns true at once.
    for (size_t w = 0; w < std::min(std::max<size_t>(threads, 1), n); ++w)
        pool.emplace_back(worker, w);
    auto fail = [&] {
        fin.f();
        if (failure)
            std::rethrow_exception(failure);
        return false;
    };
    for (size_t i = 0; i < n; ++i) {
        while (true) {
            if (stop && stop())
                return fail();
            bool pret = false, arret = false;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The wait lasts at most 20 ms, so stop is asked regularly even while task i runs
                // long.
                signal.wait_for(lock, std::chrono::milliseconds(20),
                                [&] { return ended[i] || halt; });
                pret = ended[i] != 0;
                arret = halt;
            }
            // halt is checked before pret, so another task's failure is rethrown even when task i
            // has ended.
            if (arret)
                return fail();
            if (pret)
                break;
        }
        done(i);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // awaited advances only after done(i) returns, and the notify wakes workers waiting on
            // room() or on next == awaited.
            awaited = i + 1;
        }
        signal.notify_all();
    }
    return true;
}

size_t usefulThreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    // A hardware count of 0 means unknown and becomes 1; the result is capped at 8.
    return std::clamp<size_t>(hw == 0 ? 1 : hw, 1, 8);
}

size_t threadsFor(size_t requested) {
    // For example 100 requested gives 64, and 0 gives usefulThreads().
    return std::clamp<size_t>(requested > 0 ? requested : usefulThreads(), 1, 64);
}

} // namespace morvix
