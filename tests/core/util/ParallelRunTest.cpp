#include "util/ParallelRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace morvix;

// Results are done in task order on the calling thread whatever the threads; with no room,
// only the task done next runs, so at most one result waits.
TEST(RunInOrder, DoneInOrderAndBoundedByRoom) {
    for (size_t threads : {size_t{1}, size_t{2}, size_t{7}}) {
        for (bool bounded : {false, true}) {
            SCOPED_TRACE(threads);
            const size_t n = 200;
            std::vector<size_t> results(n), doneOrder;
            std::atomic<int> waiting{0}, mostWaiting{0};
            std::atomic<bool> badWorker{false};
            const bool ok = runInOrder(
                n, threads,
                [&](size_t i, size_t w) {
                    badWorker = badWorker || w >= threads;
                    results[i] = i * i;
                    const int now = ++waiting;
                    for (int m = mostWaiting;
                         now > m && !mostWaiting.compare_exchange_weak(m, now);)
                        ;
                },
                [&](size_t i) {
                    --waiting;
                    EXPECT_EQ(results[i], i * i);
                    doneOrder.push_back(i);
                },
                {}, bounded ? std::function<bool()>([] { return false; }) : nullptr);
            EXPECT_TRUE(ok);
            ASSERT_EQ(doneOrder.size(), n);
            for (size_t i = 0; i < n; ++i)
                EXPECT_EQ(doneOrder[i], i);
            EXPECT_FALSE(badWorker);
            if (bounded) {
                EXPECT_EQ(mostWaiting.load(), 1);
            }
        }
    }
}

// A stop ends the run with false; a task's exception comes back to the caller; neither
// calls done past the point where it happened.
TEST(RunInOrder, StopAndExceptions) {
    size_t done = 0;
    EXPECT_FALSE(runInOrder(
        100, 2, [](size_t, size_t) {}, [&](size_t) { ++done; }, [&] { return done == 10; }));
    EXPECT_EQ(done, 10u);

    done = 0;
    EXPECT_THROW(runInOrder(
                     100, 3,
                     [](size_t i, size_t) {
                         if (i == 40)
                             throw std::runtime_error("task");
                     },
                     [&](size_t) { ++done; }, {}),
                 std::runtime_error);
    EXPECT_LE(done, 40u);
    EXPECT_THROW(runInOrder(
                     100, 2, [](size_t, size_t) {},
                     [](size_t i) {
                         if (i == 5)
                             throw std::runtime_error("done");
                     },
                     {}),
                 std::runtime_error);
    EXPECT_TRUE(runInOrder(
        0, 2, [](size_t, size_t) {}, [](size_t) {}, {}));
}

// A gauge that throws stops the reporting, not the tasks: they all end, and the exception
// comes back here instead of ending the process with threads still running.
TEST(RunInParallel, AThrowingGaugeWaitsForTheTasks) {
    for (size_t n : {size_t{1}, size_t{2}, size_t{7}}) {
        SCOPED_TRACE(n);
        std::atomic<int64_t> progress{0};
        std::atomic<int> ended{0};
        int calls = 0;
        auto task = [&](size_t) {
            for (int k = 0; k < 50; ++k) {
                progress.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ended.fetch_add(1);
        };
        auto gauge = [&](int32_t) {
            ++calls;
            throw std::runtime_error("gauge");
        };
        EXPECT_THROW(runInParallel(n, task, &progress, static_cast<int64_t>(50 * n), 10, gauge),
                     std::runtime_error);
        EXPECT_EQ(ended.load(), static_cast<int>(n));
        EXPECT_EQ(calls, 1);
    }
}
