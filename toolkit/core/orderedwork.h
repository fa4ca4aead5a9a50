// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/processors.h"

// Qt
#include <QtGlobal>
// C++
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Works through count items on up to threads threads at once (the calling one among them) and
// hands each item's result on in the items' order, on the calling thread, as soon as it and
// every one before it is done: a list of files read side by side, reported as if read one
// after the other.
//
// produce(index, state) makes an item's result; each thread has a state of its own, made by
// makeState() on that thread, for what it reuses from item to item (a read buffer). An
// exception from produce is thrown from here when its item's turn comes. consume(result)
// takes the results in order; false ends the work there: no later item is started, and those
// under way are let go unseen. The items are taken in order, and never more than a window's
// worth ahead of the result handed on last, so that the results waiting stay few whatever the
// list's length.
//
// The calling thread starts alone. Other threads join it only once the items left, at the
// pace of those done so far, would take longer than a thread takes to start: starting one
// costs a virtual machine tens of microseconds, and a tenth of a millisecond passes before it
// runs, more than a short list takes whole. A thread that cannot be started leaves its share
// to the others. beforeHelpers() runs on the calling thread, alone still, right before the
// first other thread starts: for what may not run beside other threads.
struct TNothingBeforeHelpers
{
    void operator()() const {}
};
template <typename TMakeState, typename TProduce, typename TConsume,
          typename TBeforeHelpers = TNothingBeforeHelpers>
void workInOrder(qsizetype count, int threads, TMakeState makeState, TProduce produce,
                 TConsume consume, TBeforeHelpers beforeHelpers = {})
{
    using TState = decltype(makeState());
    using TResult = decltype(produce(qsizetype(0), std::declval<TState &>()));
    using TClock = std::chrono::steady_clock;

    if (threads <= 1 || count <= 1) {
        TState state = makeState();
        for (qsizetype index = 0; index < count; ++index)
            if (!consume(produce(index, state)))
                return;
        return;
    }

    struct TSlot
    {
        std::optional<TResult> result;
        std::exception_ptr error;
    };
    struct TShared
    {
        std::mutex mutex;
        std::condition_variable done; // the next result to hand on is there
        std::condition_variable room; // an item may be started
        std::vector<TSlot> ring;      // item index at index % size
        qsizetype next = 0;           // the next item to start
        qsizetype handed = 0;         // results handed on
        bool stop = false;
    };
    constexpr qsizetype Window = 1024;
    // Well above what a start costs: 120 savegames whose walks end in their first page, under
    // a millisecond of work, took longer with helpers than alone.
    constexpr auto ThreadStart = std::chrono::milliseconds(1);
    TShared shared;
    shared.ring.resize(std::size_t(std::min(count, Window)));
    const auto slotOf = [&shared](qsizetype index) -> TSlot & {
        return shared.ring[std::size_t(index % qsizetype(shared.ring.size()))];
    };
    const auto canStart = [&shared, count] {
        return !shared.stop && shared.next < count &&
               shared.next < shared.handed + qsizetype(shared.ring.size());
    };
    // Starts the next item with the lock held and returns with it held again.
    const auto workOne = [&](std::unique_lock<std::mutex> &lock, TState &state) {
        const qsizetype index = shared.next++;
        lock.unlock();
        TSlot made;
        try {
            made.result.emplace(produce(index, state));
        } catch (...) {
            made.error = std::current_exception();
        }
        lock.lock();
        slotOf(index) = std::move(made);
        if (index == shared.handed)
            shared.done.notify_one();
    };

    // A helper thread: works until no item is left to start.
    const auto help = [&] {
        allowEveryProcessor();
        try {
            TState state = makeState();
            std::unique_lock<std::mutex> lock(shared.mutex);
            for (;;) {
                shared.room.wait(lock,
                                 [&] { return shared.stop || shared.next >= count || canStart(); });
                if (!canStart())
                    break;
                workOne(lock, state);
            }
        } catch (...) {
            // No state to be had: the others take this thread's share.
        }
    };
    // The helpers are stopped and joined however this ends.
    struct THelpers
    {
        TShared &shared;
        std::vector<std::thread> running;
        ~THelpers()
        {
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                shared.stop = true;
            }
            shared.room.notify_all();
            for (std::thread &thread : running)
                thread.join();
        }
    } helpers{shared, {}};

    // Whether the items left outlast a thread's start, at the pace since the first item, which
    // also pays for what the program does once.
    std::optional<TClock::time_point> firstDone;
    bool helped = false;
    const auto helpWanted = [&] {
        if (helped || shared.next < 2 || !firstDone)
            return false;
        const auto spent = TClock::now() - *firstDone;
        return spent * (count - shared.next) / (shared.next - 1) > ThreadStart;
    };

    TState state = makeState();
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (shared.handed < count) {
        TSlot &slot = slotOf(shared.handed);
        if (slot.result || slot.error) {
            TSlot taken = std::exchange(slot, TSlot());
            ++shared.handed;
            shared.room.notify_all();
            lock.unlock();
            if (taken.error)
                std::rethrow_exception(taken.error);
            if (!consume(std::move(*taken.result)))
                return;
            lock.lock();
        } else if (!canStart()) {
            shared.done.wait(lock);
        } else if (helpWanted()) {
            helped = true;
            lock.unlock();
            beforeHelpers();
            try {
                helpers.running.reserve(std::size_t(threads - 1));
                for (int i = 1; i < threads; ++i) {
                    helpers.running.emplace_back(help);
                    moveOffThisProcessor(helpers.running.back());
                }
            } catch (...) {
                // No more threads: those started and this one do the work.
            }
            lock.lock();
        } else {
            workOne(lock, state);
            if (!firstDone)
                firstDone = TClock::now();
        }
    }
}
