/*
 * Reads a stretch of a file in a second thread, through two slots used in turn. A slot's filled
 * flag says who owns it: the reader while false, the caller of next() while true. Both sides
 * change the flags under FMutex and wait on FChanged, while the file read itself runs unlocked.
 */
#include "core/readahead.h"

// C++
#include <algorithm>
// POSIX
#include <sched.h>

bool TReadAhead::isWorthwhile()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1;
}

// FReader is declared last, so every field readAll() uses is initialized before the thread starts.
TReadAhead::TReadAhead(const TFileReader &file, qint64 from, qint64 end, qint64 overlap)
    : FFile(file), FFrom(from), FEnd(end), FOverlap(overlap), FReader([this] { readAll(); })
{}

TReadAhead::~TReadAhead()
{
    {
        // Set under the mutex, so the reader cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FReader.join();
}

void TReadAhead::readAll()
{
    int slot = 0;
    for (qint64 offset = FFrom; offset < FEnd; offset += PieceSize - FOverlap, slot ^= 1) {
        TSlot &piece = FSlots[slot];
        {
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [&] { return FStop || !piece.filled; });
            if (FStop)
                return;
        }
        const qint64 length = std::min(PieceSize, FEnd - offset);
        try {
            FFile.readAt(offset, piece.bytes.get(), length);
        } catch (...) {
            const std::lock_guard lock(FMutex);
            FError = std::current_exception();
            FDone = true;
            FChanged.notify_all();
            return;
        }
        {
            const std::lock_guard lock(FMutex);
            piece.offset = offset;
            piece.length = length;
            piece.filled = true;
        }
        FChanged.notify_all();
        // Without this, a stretch of exactly PieceSize bytes would yield a second piece holding
        // only the FOverlap bytes already delivered.
        if (offset + length >= FEnd)
            break;
    }
    const std::lock_guard lock(FMutex);
    FDone = true;
    FChanged.notify_all();
}

bool TReadAhead::next(const char *&data, qint64 &offset, qint64 &length)
{
    std::unique_lock lock(FMutex);
    // The slot handed out last is searched by now: the reader may fill it again.
    if (FHanded) {
        FSlots[FNext ^ 1].filled = false;
        FHanded = false;
        lock.unlock();
        FChanged.notify_all();
        lock.lock();
    }
    TSlot &piece = FSlots[FNext];
    FChanged.wait(lock, [&] { return piece.filled || FDone; });
    // Filled slots go out first, so a read error surfaces only after the pieces read before it.
    if (!piece.filled) {
        if (FError)
            std::rethrow_exception(FError);
        return false;
    }
    data = piece.bytes.get();
    offset = piece.offset;
    length = piece.length;
    FNext ^= 1;
    FHanded = true;
    return true;
}
