#pragma once

#include "toolkit/core/filereader.h"

// Qt
#include <QtGlobal>
// C++
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

// Reads the pieces of a stretch of a file in a thread of its own, one piece ahead of the one
// being searched, so that the kernel's copy of a piece and the search of the one before take
// place side by side. Pieces overlap by the given number of bytes. The thread ends when the
// last piece is read, or when this is destroyed.
class TReadAhead
{
public:
    static constexpr qint64 PieceSize = qint64(1) << 20;

    // Whether the process may run on more than one processor: with one, the thread would only
    // take turns with the search.
    static bool isWorthwhile();

    TReadAhead(const TFileReader &file, qint64 from, qint64 end, qint64 overlap);
    TReadAhead(const TReadAhead &) = delete;
    TReadAhead &operator=(const TReadAhead &) = delete;
    ~TReadAhead();

    // The next piece in order, or false after the last one. The piece stays valid until the
    // next call. Throws what the file's reads threw.
    bool next(const char *&data, qint64 &offset, qint64 &length);

private:
    struct TSlot
    {
        std::unique_ptr<char[]> bytes{new char[std::size_t(PieceSize)]};
        qint64 offset = 0;
        qint64 length = 0;
        bool filled = false;
    };

    void readAll();

    const TFileReader &FFile;
    const qint64 FFrom;
    const qint64 FEnd;
    const qint64 FOverlap;
    TSlot FSlots[2];
    int FNext = 0;        // the slot next() hands out next
    bool FHanded = false; // next() has handed out a slot that the reader may now fill again
    bool FStop = false;
    bool FDone = false;
    std::exception_ptr FError;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::thread FReader;
};
