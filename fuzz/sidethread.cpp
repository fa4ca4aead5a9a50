// SPDX-License-Identifier: MIT
#include "fuzz/sidethread.h"

// C++
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Runs one piece of work at a time on its own thread.
class TSideThread
{
public:
    // The new thread goes straight into run() and sleeps there until start() brings work or the
    // destructor sets FStop.
    TSideThread() : FThread([this] { run(); }) {}
    TSideThread(const TSideThread &) = delete;
    TSideThread &operator=(const TSideThread &) = delete;
    ~TSideThread()
    {
        {
            // FStop changes under the mutex, so the thread cannot miss it between testing its
            // condition and going to sleep.
            const std::lock_guard lock(FMutex);
            FStop = true;
        }
        FChanged.notify_all();
        FThread.join();
    }

    // Call wait() before the next start(): there is one slot for work and one FDone for it, so a
    // second piece would replace one not yet taken.
    void start(std::function<void()> work)
    {
        const std::lock_guard lock(FMutex);
        FWork = std::move(work);
        FDone = false;
        FChanged.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FDone; });
    }

private:
    void run()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [this] { return FStop || FWork; });
            // Pending work comes before a stop: the loop ends only once FWork is empty.
            if (!FWork)
                return;
            // Emptying FWork keeps the next turn from running the same work again.
            const std::function<void()> work = std::exchange(FWork, nullptr);
            lock.unlock();
            work();
            lock.lock();
            FDone = true;
            FChanged.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::function<void()> FWork;
    // True at first, so that wait() without a start() returns at once.
    bool FDone = true;
    bool FStop = false;
    std::thread FThread; // last, so that it starts once the rest is made
};

} // namespace

TFileSource::TRunBeside fuzzRunBeside()
{
    return [](const std::function<void()> &work) -> std::function<void()> {
        static TSideThread side;
        side.start(work);
        return [] { side.wait(); };
    };
}
