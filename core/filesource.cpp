// SPDX-License-Identifier: MIT
#include "core/filesource.h"

#include "core/markersearch.h"
#include "toolkit/core/atomicsave.h"
#include "toolkit/core/processors.h"

// C++
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr qint64 PageSize = 4096;
constexpr std::align_val_t BufferAlignment{PageSize};

// A search with this many pieces or more ahead of it is split in parts of this many pieces at
// least, each searched by a thread of its own through its own buffer, one part for each
// processor the process may use: each thread's pieces stay in its own processor's cache, and
// the copies out of the page cache run side by side.
constexpr qint64 PiecesForParts = 128;
constexpr qint64 MinPiecesPerPart = 64;

struct TMarkerHit
{
    qint64 start = -1;
    char bytes[MarkerSize] = {};
};

// The lowest marker that starts at or after begin and lies wholly before end, read through
// buffer in pieces of pieceSize; none when stop() says so before it is found.
template <typename TStop>
TMarkerHit searchRange(const TFileReader &file, char *buffer, qint64 pieceSize, qint64 begin,
                       qint64 end, const TStop &stop)
{
    TMarkerHit hit;
    for (qint64 offset = begin; offset + MarkerSize <= end;
         offset += pieceSize - (MarkerSize - 1)) {
        if (stop())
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

// One part of a split search and what became of it.
struct TSearchPart
{
    qint64 begin = 0;
    qint64 end = 0;
    TMarkerHit hit;
    std::exception_ptr error;
    bool done = false;
};

std::function<void()> runOnAThreadOfItsOwn(const std::function<void()> &work)
{
    try {
        auto thread = std::make_shared<std::thread>(work);
        return [thread] { thread->join(); };
    } catch (const std::system_error &) {
        return {};
    }
}

} // namespace

void TFileSource::TAlignedDelete::operator()(char *bytes) const
{
    ::operator delete[](bytes, BufferAlignment);
}

TFileSource::TFileSource(const TFileReadSizes &sizes)
    : FPieceSize(std::max(sizes.piece, MarkerSize)),
      FNearPieceSize(std::clamp(sizes.nearPiece, MarkerSize, FPieceSize)),
      FFirstReadSize(std::clamp(sizes.first, MarkerSize, FPieceSize)),
      FSearchThreads(sizes.searchThreads),
      FRunBeside(sizes.runBeside ? sizes.runBeside : runOnAThreadOfItsOwn)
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
            // From the start of its page, so that a step back by a few bytes stays inside.
            const qint64 start =
                at / std::min(PageSize, FFirstReadSize) * std::min(PageSize, FFirstReadSize);
            readPiece(start, std::min(FFirstReadSize, size() - start));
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
    // where from lies inside it.
    qint64 offset = std::max<qint64>(from, 0);
    qint64 skipped = offset - FPieceOffset;
    if (skipped < 0 || skipped >= FPieceLength ||
        (FPieceLength < MarkerSize && FPieceOffset + FPieceLength < size()))
        skipped = -1;
    for (; offset + MarkerSize <= size(); skipped = -1) {
        if (const int parts = skipped < 0 ? searchPartsFor(size() - offset) : 1; parts > 1)
            return findMarkerInParts(offset, parts);
        if (skipped < 0)
            readPiece(offset, std::min(pieceSizeAt(offset), size() - offset));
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

qint64 TFileSource::pieceSizeAt(qint64 offset) const
{
    return offset < TFileReadSizes::NearPieces * FNearPieceSize ? FNearPieceSize : FPieceSize;
}

int TFileSource::searchPartsFor(qint64 length) const
{
    const qint64 pieces = length / FPieceSize;
    if (pieces < PiecesForParts)
        return 1;
    const int processors = FSearchThreads > 0 ? FSearchThreads : usableProcessorCount();
    return int(std::min<qint64>(processors, pieces / MinPiecesPerPart));
}

qint64 TFileSource::findMarkerInParts(qint64 from, int count)
{
    // Each part but the last ends the marker's length less one past the next one's start, so
    // that a marker across a boundary is found in the earlier part; the lowest match is the
    // first part's that has one. A part stops once an earlier one has its match or its error,
    // which the search in one pass would have ended at.
    std::vector<TSearchPart> parts(static_cast<std::size_t>(count));
    const qint64 length = size() - from;
    for (int i = 0; i < count; ++i) {
        parts[std::size_t(i)].begin = from + length * i / count;
        parts[std::size_t(i)].end =
            i + 1 == count ? size() : from + length * (i + 1) / count + MarkerSize - 1;
    }
    std::atomic<int> firstEnded{count}; // the lowest part with a match or an error
    const auto search = [&](int index, char *buffer) {
        TSearchPart &part = parts[std::size_t(index)];
        try {
            part.hit = searchRange(FFile, buffer, FPieceSize, part.begin, part.end, [&] {
                return firstEnded.load(std::memory_order_relaxed) < index;
            });
        } catch (...) {
            part.error = std::current_exception();
        }
        part.done = true;
        if (part.hit.start >= 0 || part.error != nullptr) {
            for (int ended = firstEnded.load(); index < ended;)
                if (firstEnded.compare_exchange_weak(ended, index))
                    break;
        }
    };

    std::vector<std::unique_ptr<char[], TAlignedDelete>> buffers;
    std::vector<std::function<void()>> waits;
    try {
        for (int i = 1; i < count; ++i) {
            buffers.emplace_back(
                static_cast<char *>(::operator new[](std::size_t(FPieceSize), BufferAlignment)));
            char *buffer = buffers.back().get();
            std::function<void()> wait = FRunBeside([&search, i, buffer] { search(i, buffer); });
            if (!wait)
                break;
            waits.push_back(std::move(wait));
        }
    } catch (const std::exception &) {
        // No thread or buffer to be had: this thread searches the parts left after its own.
    }

    FPieceLength = 0; // the buffer holds no piece of the walk's from here on
    search(0, bufferFor(FPieceSize));
    for (const std::function<void()> &wait : waits)
        wait();
    for (std::size_t i = 1 + waits.size(); i < parts.size(); ++i)
        if (firstEnded.load() > int(i))
            search(int(i), bufferFor(FPieceSize));

    // As the search in one pass would end: at the first part's match or error.
    for (const TSearchPart &part : parts) {
        if (!part.done)
            break;
        if (part.error != nullptr)
            std::rethrow_exception(part.error);
        if (part.hit.start >= 0) {
            keepRead(part.hit.start, part.hit.bytes, MarkerSize);
            return part.hit.start;
        }
    }
    return -1;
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
