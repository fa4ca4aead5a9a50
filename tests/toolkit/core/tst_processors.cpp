// SPDX-License-Identifier: MIT
#include "toolkit/core/processors.h"

// Qt
#include <QTest>
// C++
#include <atomic>
#include <thread>
// POSIX
#include <pthread.h>
#include <sched.h>

namespace {

int processorsOf(pthread_t thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return pthread_getaffinity_np(thread, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

} // namespace

class TestProcessors : public QObject
{
    Q_OBJECT

private slots:
    void aNewThreadLeavesItsCreatorsProcessorUntilItRuns();
};

// A helper is moved off the processor of the thread that started it, and takes every processor
// back once it runs; nothing is narrowed for good.
void TestProcessors::aNewThreadLeavesItsCreatorsProcessorUntilItRuns()
{
    const int every = usableProcessorCount();
    if (every < 2)
        QSKIP("the process may use one processor only");
    cpu_set_t own;
    CPU_ZERO(&own);
    if (sched_getaffinity(0, sizeof own, &own) != 0 || sched_setaffinity(0, sizeof own, &own) != 0)
        QSKIP("the system does not let a thread choose its processors here");
    std::atomic<bool> go{false};
    std::atomic<int> afterwards{0};
    std::thread helper([&] {
        while (!go.load())
            std::this_thread::yield();
        allowEveryProcessor();
        afterwards = processorsOf(pthread_self());
    });
    moveOffThisProcessor(helper);
    const int moved = processorsOf(helper.native_handle());
    go = true;
    helper.join();
    QCOMPARE(moved, every - 1);
    QCOMPARE(afterwards.load(), every);
    QCOMPARE(processorsOf(pthread_self()), every);
}

QTEST_APPLESS_MAIN(TestProcessors)
#include "tst_processors.moc"
