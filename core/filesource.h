// SPDX-License-Identifier: MIT
#pragma once

#include "core/savegamesource.h"
#include "toolkit/core/filereader.h"

// Qt
#include <QByteArray>
#include <QString>
#include <QtGlobal>
// C++
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Starts work beside the caller and returns what waits until it has ended; nothing where no
// thread can be had, and the caller then does the work itself.
using TRunBeside = std::function<std::function<void()>(const std::function<void()> &work)>;

// How a file source reads: the defaults, or sizes small enough that the fuzz target puts read
// boundaries everywhere in small inputs.
struct TFileReadSizes
{
    // The search's pieces at their largest: small enough to stay in the processor's cache while
    // they are searched, large enough that the kernel copies them at its full speed. A piece
    // holds one marker at least.
    static constexpr qint64 DefaultPiece = qint64(256) << 10;
    qint64 piece = DefaultPiece;
    // The first read of a savegame, and each read of the walk outside what the buffer holds: a
    // page, where a small savegame's walk ends.
    qint64 first = 4096;
    // Where the marker is not in the first read, the search reads on in pieces of this size
    // through the file's first NearPieces of them, and in whole pieces beyond. In users'
    // savegames the marker lies behind a screenshot of some 150 kB: pieces of 64 KiB read the
    // bytes up to it in two thirds of the time that one whole piece takes (which reads a
    // hundred kilobytes more besides); whole pieces are the faster only over long searches.
    static constexpr qint64 NearPieces = 16;
    qint64 nearPiece = qint64(64) << 10;
    // A long search is split in parts searched side by side, one for each processor the
    // process may use, or at most this many where above 0.
    int searchThreads = 0;
    // Searches each part but the first: by default a thread of its own for each, while a fuzz
    // target, which splits a search for many of its inputs, hands them to one thread that lives
    // as long as it does (and splits in two parts at most).
    TRunBeside runBeside = nullptr;
};

// The command line's source: the savegame read in place, through one buffer that is reused for
// every piece and every savegame the source loads. The first read is a page; the search reads
// on from there in pieces and tests each as it arrives; the walk reads at the offsets it needs;
// nothing else is read. The copy passes through the same buffer with the one byte replaced, and
// holds the savegame as it was read: a file that changed since the load (another device, inode,
// size or modification time, or other bytes where the walk read) fails the save.
class TFileSource : public TSavegameSource
{
public:
    static constexpr qint64 PieceSize = TFileReadSizes::DefaultPiece;
    using TRunBeside = ::TRunBeside;

    TFileSource() : TFileSource(TFileReadSizes()) {}
    explicit TFileSource(const TFileReadSizes &sizes);

    void load(const QString &path) override;
    qint64 size() const override;
    qint64 position() const override;
    void seek(qint64 offset, TSeekOrigin origin) override;
    qint32 read(void *buffer, qint32 count) override;
    qint64 findMarker(qint64 from) override;
    void readWhole(const TPieceVisitor &visit) override;
    TSaveReport saveWithByte(const TBytePatch &patch, const QString &path,
                             TReplaceMode mode) override;
    void checkUnchanged() const override;

private:
    // Bytes that the locator took from the file, kept to compare with the copy.
    struct TReadSpan
    {
        qint64 offset = 0;
        QByteArray bytes;
    };

    // The savegame's pieces in order, the patch's byte in place (where its address lies inside
    // the savegame), checked against what the locator read and the file's state at the load.
    void readPieces(const TBytePatch &patch, const TPieceVisitor &visit);
    void readPiece(qint64 offset, qint64 length);
    // The buffer, grown to hold length bytes; what it held is gone when it grows.
    char *bufferFor(qint64 length);
    // The size of the search's piece that starts at offset.
    qint64 pieceSizeAt(qint64 offset) const;
    // How many parts a search of length bytes is split in; 1 keeps it on this thread.
    int searchPartsFor(qint64 length) const;
    // The rest of a long search from from on, in count parts searched side by side.
    qint64 findMarkerInParts(qint64 from, int count);
    void keepRead(qint64 offset, const char *bytes, qint64 count);
    void checkAgainstRead(qint64 offset, const char *bytes, qint64 count) const;

    // A file without a true size (the system's own, in /proc) is read whole, as the image reads
    // it, and taken from there.
    TMemoryStream FWhole;
    std::optional<TImageSource> FWholeSource;

    TFileReader FFile;
    const qint64 FPieceSize;
    const qint64 FNearPieceSize;
    const qint64 FFirstReadSize;
    const int FSearchThreads;
    const TRunBeside FRunBeside;
    // Aligned to a page: the kernel copies into a buffer that does not start on a cache line at
    // a quarter of its speed. Grown to the longest piece read, a piece at most, so that a small
    // savegame takes only its own pages and no mapping of a piece's size is made and unmade.
    struct TAlignedDelete
    {
        void operator()(char *bytes) const;
    };
    std::unique_ptr<char[], TAlignedDelete> FBuffer;
    qint64 FBufferSize = 0;
    qint64 FPieceOffset = 0; // what the buffer holds
    qint64 FPieceLength = 0;
    qint64 FPosition = 0;
    std::vector<TReadSpan> FRead;
};
