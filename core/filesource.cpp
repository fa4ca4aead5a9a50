// SPDX-License-Identifier: MIT
#include "core/filesource.h"

#include "core/markersearch.h"
#include "toolkit/core/atomicsave.h"

// C++
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
// POSIX
#include <sched.h>

namespace {

// What the walk reads around an offset outside the piece it holds: the walk's reads lie close
// together, and a page-aligned start keeps its step four bytes back inside.
constexpr qint64 WalkPieceSize = qint64(16) << 10;
constexpr qint64 PageSize = 4096;
constexpr std::align_val_t BufferAlignment{PageSize};

// A search with this many pieces or more ahead of it is split in two halves, each searched by a
// thread of its own through its own buffer, where the process may run on more than one
// processor: each thread's pieces stay in its own processor's cache, and the two copies out of
// the page cache run side by side.
constexpr qint64 PiecesForHalves = 128;

bool mayRunOnSeveralProcessors()
{
    static const bool several = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
    }();
    return several;
}

std::function<void()> runOnAThreadOfItsOwn(const std::function<void()> &work)
{
    try {
        auto thread = std::make_shared<std::thread>(work);
        return [thread] { thread->join(); };
    } catch (const std::system_error &) {
        return {};
    }
}

struct TMarkerHit
{
    qint64 start = -1;
    char bytes[MarkerSize] = {};
};

// The lowest marker that starts at or after begin and lies wholly before end, read through
// buffer in pieces of pieceSize; none when stop is set before it is found.
TMarkerHit searchRange(const TFileReader &file, char *buffer, qint64 pieceSize, qint64 begin,
                       qint64 end, const std::atomic<bool> *stop)
{
    TMarkerHit hit;
    for (qint64 offset = begin; offset + MarkerSize <= end;
         offset += pieceSize - (MarkerSize - 1)) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            break;
        const qint64 length = std::min(pieceSize, end - offset);
        file.readAt(offset, buffer, length);
        const qint64 start = findMarker(buffer, length, 0);
        if (start >= 0) {
            hit.start = offset + start;
            std::memcpy(hit.bytes, buffer + start, std::size_t(MarkerSize));
            return hit;
        }
        if (offset + length >= end)
            break;
    }
    return hit;
}

} // namespace

void TFileSource::TAlignedDelete::operator()(char *bytes) const
{
    ::operator delete[](bytes, BufferAlignment);
}

TFileSource::TFileSource(qint64 pieceSize, TRunBeside runBeside)
    : FPieceSize(std::max(pieceSize, MarkerSize)),
      FRunBeside(runBeside ? std::move(runBeside) : runOnAThreadOfItsOwn)
{}

void TFileSource::load(const QString &path)
{
    FFile.open(path, TMemoryStream::MaxSize);
    FWholeSource.reset();
    FWhole.Clear();
    if (!FFile.reportsTrueSize()) {
        FWhole.LoadFromFile(path);
        FWholeSource.emplace(FWhole);
    }
    FPieceOffset = 0;
    FPieceLength = 0;
    FPosition = 0;
    FRead.clear();
}

qint64 TFileSource::size() const
{
    return FWholeSource ? FWholeSource->size() : FFile.size();
}

qint64 TFileSource::position() const
{
    return FWholeSource ? FWholeSource->position() : FPosition;
}

void TFileSource::seek(qint64 offset, TSeekOrigin origin)
{
    if (FWholeSource)
        return FWholeSource->seek(offset, origin);
    FPosition = (origin == TSeekOrigin::Beginning ? 0 : FPosition) + offset;
}

qint32 TFileSource::read(void *buffer, qint32 count)
{
    if (FWholeSource)
        return FWholeSource->read(buffer, count);
    if (count <= 0 || FPosition < 0 || FPosition >= size())
        return 0;
    const qint64 delivered = std::min<qint64>(count, size() - FPosition);
    auto *into = static_cast<char *>(buffer);
    for (qint64 done = 0; done < delivered;) {
        const qint64 at = FPosition + done;
        if (at < FPieceOffset || at >= FPieceOffset + FPieceLength) {
            // The first read, the signature's, takes the search's first piece along: a small
            // savegame is then read in one go.
            const qint64 length =
                FRead.empty() && at == 0 ? FPieceSize : std::min(WalkPieceSize, FPieceSize);
            const qint64 start = at / std::min(PageSize, length) * std::min(PageSize, length);
            readPiece(start, std::min(length, size() - start));
        }
        const qint64 part = std::min(delivered - done, FPieceOffset + FPieceLength - at);
        std::memcpy(into + done, FBuffer.get() + (at - FPieceOffset), std::size_t(part));
        done += part;
    }
    keepRead(FPosition, into, delivered);
    FPosition += delivered;
    return qint32(delivered);
}

qint64 TFileSource::findMarker(qint64 from)
{
    if (FWholeSource)
        return FWholeSource->findMarker(from);
    // A marker that crosses the end of a piece is found in the next one, which begins the
    // marker's length less one before that end. The piece the buffer holds is searched first
    // where it reaches from its start to the end of a piece.
    qint64 offset = std::max<qint64>(from, 0);
    qint64 skipped = offset - FPieceOffset;
    if (skipped < 0 || skipped >= FPieceLength || FPieceLength < std::min(FPieceSize, size()))
        skipped = -1;
    for (; offset + MarkerSize <= size(); skipped = -1) {
        if (skipped < 0 && size() - offset >= PiecesForHalves * FPieceSize &&
            mayRunOnSeveralProcessors())
            return findMarkerInHalves(offset);
        if (skipped < 0)
            readPiece(offset, std::min(FPieceSize, size() - offset));
        else
            offset = FPieceOffset;
        const qint64 start =
            ::findMarker(FBuffer.get(), FPieceLength, std::max<qint64>(skipped, 0));
        if (start >= 0) {
            keepRead(offset + start, FBuffer.get() + start, MarkerSize);
            return offset + start;
        }
        if (offset + FPieceLength >= size())
            break;
        offset += FPieceLength - (MarkerSize - 1);
    }
    return -1;
}

qint64 TFileSource::findMarkerInHalves(qint64 from)
{
    // The earlier half ends the marker's length less one past the middle, so that a marker
    // across the middle is found there; its match is the lowest whenever it has one.
    const qint64 middle = from + (size() - from) / 2;
    std::unique_ptr<char[], TAlignedDelete> laterBuffer(
        static_cast<char *>(::operator new[](std::size_t(FPieceSize), BufferAlignment)));
    std::atomic<bool> earlierFound{false};
    TMarkerHit later;
    std::exception_ptr laterError;
    // Without a thread to be had, this thread searches the later half after the earlier one.
    const std::function<void()> waitForLater = FRunBeside([&] {
        try {
            later =
                searchRange(FFile, laterBuffer.get(), FPieceSize, middle, size(), &earlierFound);
        } catch (...) {
            laterError = std::current_exception();
        }
    });

    FPieceLength = 0; // the buffer holds no piece of the walk's from here on
    TMarkerHit earlier;
    std::exception_ptr earlierError;
    try {
        earlier = searchRange(FFile, bufferFor(FPieceSize), FPieceSize, from,
                              middle + MarkerSize - 1, nullptr);
    } catch (...) {
        earlierError = std::current_exception();
    }
    earlierFound = earlier.start >= 0 || earlierError != nullptr;
    if (waitForLater)
        waitForLater();
    else if (!earlierFound)
        later = searchRange(FFile, bufferFor(FPieceSize), FPieceSize, middle, size(), nullptr);

    // As the search in one pass would end: at the earlier half's match or error first.
    if (earlier.start < 0 && earlierError == nullptr && laterError != nullptr)
        std::rethrow_exception(laterError);
    if (earlierError != nullptr)
        std::rethrow_exception(earlierError);
    const TMarkerHit &hit = earlier.start >= 0 ? earlier : later;
    if (hit.start >= 0)
        keepRead(hit.start, hit.bytes, MarkerSize);
    return hit.start;
}

void TFileSource::checkUnchanged() const
{
    if (!FWholeSource && FFile.isOpen())
        FFile.checkUnchanged();
}

TSaveReport TFileSource::saveWithByte(const TBytePatch &patch, const QString &path,
                                      TReplaceMode mode)
{
    if (FWholeSource)
        return FWholeSource->saveWithByte(patch, path, mode);
    const auto copy = [&](const TCopyAppend &append) {
        readPieces(patch, [&](const char *data, qint64 length) {
            append(data, length);
            return true;
        });
        // Read to its end and found as it was: the savegame is let go before the copy is
        // flushed and named, as a loaded image's file is, so that a file swapped in meanwhile
        // is seen as another file at the name.
        FFile.close();
    };
    const TLoadedFile loaded = FFile.loadedFile();
    TSaveOptions options;
    options.mode = mode;
    options.newFileMode = loaded.permissions;
    options.loadedFile = loaded.identity;
    options.keepHoles = FFile.hasHoles();
    return saveFileAtomically(path, copy, options);
}

void TFileSource::readWhole(const TPieceVisitor &visit)
{
    if (FWholeSource)
        return FWholeSource->readWhole(visit);
    readPieces({.address = -1, .byte = 0}, visit); // nothing replaced
}

void TFileSource::readPieces(const TBytePatch &patch, const TPieceVisitor &visit)
{
    FFile.checkUnchanged();
    bool goOn = true;
    for (qint64 offset = 0; goOn && offset < size(); offset += FPieceLength) {
        readPiece(offset, std::min(FPieceSize, size() - offset));
        checkAgainstRead(offset, FBuffer.get(), FPieceLength);
        if (patch.address >= offset && patch.address < offset + FPieceLength)
            FBuffer[std::size_t(patch.address - offset)] = char(patch.byte);
        goOn = visit(FBuffer.get(), FPieceLength);
    }
    FPieceLength = 0; // the buffer may hold the patched byte
    if (goOn)
        FFile.checkUnchanged();
}

void TFileSource::readPiece(qint64 offset, qint64 length)
{
    FPieceLength = 0;
    FFile.readAt(offset, bufferFor(length), length);
    FPieceOffset = offset;
    FPieceLength = length;
}

char *TFileSource::bufferFor(qint64 length)
{
    if (length > FBufferSize) {
        const qint64 size = std::min(FPieceSize, (length + PageSize - 1) / PageSize * PageSize);
        FBuffer.reset(static_cast<char *>(::operator new[](std::size_t(size), BufferAlignment)));
        FBufferSize = size;
    }
    return FBuffer.get();
}

void TFileSource::keepRead(qint64 offset, const char *bytes, qint64 count)
{
    if (!FRead.empty()) {
        TReadSpan &last = FRead.back();
        if (last.offset + last.bytes.size() == offset) {
            last.bytes.append(bytes, qsizetype(count));
            return;
        }
    }
    FRead.push_back({offset, QByteArray(bytes, qsizetype(count))});
}

void TFileSource::checkAgainstRead(qint64 offset, const char *bytes, qint64 count) const
{
    for (const TReadSpan &span : FRead) {
        const qint64 from = std::max(offset, span.offset);
        const qint64 to = std::min(offset + count, span.offset + span.bytes.size());
        if (from < to &&
            std::memcmp(bytes + (from - offset), span.bytes.constData() + (from - span.offset),
                        std::size_t(to - from)) != 0)
            FFile.throwChanged();
    }
}
