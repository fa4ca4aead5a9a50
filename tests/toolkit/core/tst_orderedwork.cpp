// SPDX-License-Identifier: MIT
#include "toolkit/core/orderedwork.h"

// Qt
#include <QTest>
// C++
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// What the threads did: which thread made each item, with which state.
struct TTrace
{
    std::mutex mutex;
    std::map<qsizetype, std::thread::id> itemThread;
    std::map<const int *, std::set<std::thread::id>> stateThreads;

    void record(qsizetype index, const int &state)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        itemThread[index] = std::this_thread::get_id();
        stateThreads[&state].insert(std::this_thread::get_id());
    }
    int threadCount()
    {
        std::set<std::thread::id> threads;
        for (const auto &[index, thread] : itemThread)
            threads.insert(thread);
        return int(threads.size());
    }
};

// Items that take long enough for helpers to be worth starting: each a few milliseconds, the
// later ones shorter than the earlier, so that items finish out of their order.
std::chrono::microseconds slowItem(qsizetype index, qsizetype count)
{
    return std::chrono::microseconds(2000 + 3000 * (count - index) / count);
}

} // namespace

class TestOrderedWork : public QObject
{
    Q_OBJECT

private slots:
    void resultsComeInTheItemsOrder_data();
    void resultsComeInTheItemsOrder();
    void longWorkIsSharedAndEachThreadKeepsItsState();
    void whatMayNotRunBesideThreadsRunsAloneFirst();
    void falseFromConsumeEndsTheWork();
    void anItemsErrorIsThrownAtItsTurn();
};

void TestOrderedWork::resultsComeInTheItemsOrder_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("slow");

    QTest::newRow("none") << qsizetype(0) << 8 << false;
    QTest::newRow("one item, many threads") << qsizetype(1) << 8 << true;
    QTest::newRow("one thread") << qsizetype(50) << 1 << false;
    QTest::newRow("quick items stay on the calling thread") << qsizetype(200) << 8 << false;
    QTest::newRow("slow items, finished out of order") << qsizetype(40) << 4 << true;
    // More items than results may wait at once: the ring of results is reused.
    QTest::newRow("more items than the window") << qsizetype(5000) << 8 << false;
}

void TestOrderedWork::resultsComeInTheItemsOrder()
{
    QFETCH(qsizetype, count);
    QFETCH(int, threads);
    QFETCH(bool, slow);

    QList<qsizetype> handed;
    workInOrder(
        count, threads, [] { return 0; },
        [&](qsizetype index, int &) {
            if (slow)
                std::this_thread::sleep_for(slowItem(index, count));
            return index * 3;
        },
        [&](qsizetype &&result) {
            handed.append(result);
            return true;
        });
    QCOMPARE(handed.size(), count);
    for (qsizetype i = 0; i < count; ++i)
        QCOMPARE(handed[i], i * 3);
}

void TestOrderedWork::whatMayNotRunBesideThreadsRunsAloneFirst()
{
    // Once where helpers start, on the calling thread, before any helper makes an item; not
    // at all where the calling thread works alone.
    for (const bool slow : {true, false}) {
        constexpr qsizetype Count = 40;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> before{0};
        std::atomic<int> beforeOnOtherThread{0};
        std::atomic<int> helperItemsFirst{0};
        std::atomic<int> helperItems{0};
        workInOrder(
            Count, 4, [] { return 0; },
            [&](qsizetype index, int &) {
                if (std::this_thread::get_id() != caller) {
                    ++helperItems;
                    if (before.load() == 0)
                        ++helperItemsFirst;
                }
                if (slow)
                    std::this_thread::sleep_for(slowItem(index, Count));
                return index;
            },
            [](qsizetype &&) { return true; },
            [&] {
                ++before;
                if (std::this_thread::get_id() != caller)
                    ++beforeOnOtherThread;
            });
        // Quick items may still meet a pause of the machine that makes them look slow: only
        // slow ones must start helpers.
        QVERIFY(before.load() <= 1);
        if (slow || helperItems.load() > 0)
            QCOMPARE(before.load(), 1);
        QCOMPARE(beforeOnOtherThread.load(), 0);
        QCOMPARE(helperItemsFirst.load(), 0);
    }
}

void TestOrderedWork::longWorkIsSharedAndEachThreadKeepsItsState()
{
    constexpr qsizetype Count = 40;
    TTrace trace;
    int statesMade = 0;
    std::mutex statesMutex;
    workInOrder(
        Count, 4,
        [&] {
            const std::lock_guard<std::mutex> lock(statesMutex);
            return ++statesMade;
        },
        [&](qsizetype index, int &state) {
            trace.record(index, state);
            std::this_thread::sleep_for(slowItem(index, Count));
            return index;
        },
        [](qsizetype &&) { return true; });
    QCOMPARE(qsizetype(trace.itemThread.size()), Count);
    // Forty items of milliseconds each outlast a thread's start by far: others joined in.
    QVERIFY2(trace.threadCount() > 1, "the calling thread did every item alone");
    QVERIFY(trace.threadCount() <= 4);
    QVERIFY(statesMade <= 4);
    for (const auto &[state, threads] : trace.stateThreads)
        QCOMPARE(int(threads.size()), 1);
}

void TestOrderedWork::falseFromConsumeEndsTheWork()
{
    constexpr qsizetype Count = 5000;
    std::atomic<qsizetype> started{0};
    QList<qsizetype> handed;
    workInOrder(
        Count, 4, [] { return 0; },
        [&](qsizetype index, int &) {
            ++started;
            std::this_thread::sleep_for(1ms);
            return index;
        },
        [&](qsizetype &&result) {
            handed.append(result);
            return result < 30;
        });
    QList<qsizetype> expected;
    for (qsizetype i = 0; i <= 30; ++i)
        expected.append(i);
    QCOMPARE(handed, expected);
    // Only what was under way when the answer came, never more than the window of results ahead
    // of it (a thousand), however late the calling thread came to hand them on: not the rest.
    QVERIFY2(started.load() < Count / 2, qPrintable(QString::number(started.load())));
}

void TestOrderedWork::anItemsErrorIsThrownAtItsTurn()
{
    for (const int threads : {1, 4}) {
        constexpr qsizetype Count = 60;
        QList<qsizetype> handed;
        bool thrown = false;
        try {
            workInOrder(
                Count, threads, [] { return 0; },
                [&](qsizetype index, int &) {
                    std::this_thread::sleep_for(slowItem(index, Count) / 4);
                    if (index == 25 || index == 40)
                        throw std::runtime_error("item " + std::to_string(index));
                    return index;
                },
                [&](qsizetype &&result) {
                    handed.append(result);
                    return true;
                });
        } catch (const std::runtime_error &error) {
            thrown = true;
            QCOMPARE(QByteArray(error.what()), QByteArray("item 25"));
        }
        QVERIFY(thrown);
        QCOMPARE(handed.size(), 25);
        QCOMPARE(handed.last(), 24);
    }
}

QTEST_APPLESS_MAIN(TestOrderedWork)
#include "tst_orderedwork.moc"
