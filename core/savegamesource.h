// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/memorystream.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <functional>

// The byte put in place of the savegame's byte at address.
struct TBytePatch
{
    qint64 address = 0;
    quint8 byte = 0;
};

// Where the locator reads a savegame and the patcher takes its copy from. The window's source
// is the whole image in memory; the command line's reads the file in place, only what the
// search and the walk need. Both behave as the image does: a read at or past the end delivers
// nothing, a seek may carry the position anywhere, also past the end, and the size taken at the
// load decides what lies past the end.
class TSavegameSource
{
public:
    virtual ~TSavegameSource() = default;

    // Takes the savegame at path, position 0; on an error the source is left as it was. Throws
    // TFileOpenError, TFileReadError or TOutOfMemoryError, with the texts of the image's load.
    virtual void load(const QString &path) = 0;

    virtual qint64 size() const = 0;
    virtual qint64 position() const = 0;
    virtual void seek(qint64 offset, TSeekOrigin origin) = 0;
    // Delivers min(count, size() - position()) bytes when the position lies inside the
    // savegame, nothing otherwise, and advances the position by what it delivered.
    virtual qint32 read(void *buffer, qint32 count) = 0;

    // The lowest start at or after from at which the marker stands wholly inside the savegame,
    // or -1 (the marker search). The position is not used and may be anywhere afterwards.
    virtual qint64 findMarker(qint64 from) = 0;

    // Hands the savegame's bytes, as they were at the load, to visit in order, piece by piece,
    // until visit returns false. Throws TFileReadError for a savegame whose file changed since.
    using TPieceVisitor = std::function<bool(const char *data, qint64 length)>;
    virtual void readWhole(const TPieceVisitor &visit) = 0;

    // Saves the savegame with the patch's byte in place of the one at its address, which lies
    // inside it, to a new file at path, as TMemoryStream::SaveToFile saves the image:
    // saveFileAtomically's guarantees and modes, a new file with the savegame's permission bits, in
    // place only over the file loaded. A file source lets its file go once the copy has been read
    // from it. Throws TFileWriteError, TFileExistsError, TFileChangedError, or, for a savegame
    // whose file changed since the load, TFileReadError.
    virtual TSaveReport saveWithByte(const TBytePatch &patch, const QString &path,
                                     TReplaceMode mode) = 0;

    // Throws TFileReadError when the savegame's file changed since the load (another device,
    // inode, size or modification time), so that a report never rests on a file that changed
    // while it was read. The image holds the file as it was loaded, and its load checked that.
    virtual void checkUnchanged() const {}
};

// The window's source: the savegame image, loaded whole.
class TImageSource : public TSavegameSource
{
public:
    explicit TImageSource(TMemoryStream &image) : FImage(image) {}

    void load(const QString &path) override { FImage.LoadFromFile(path); }
    qint64 size() const override { return FImage.Size(); }
    qint64 position() const override { return FImage.Position(); }
    void seek(qint64 offset, TSeekOrigin origin) override { FImage.Seek(offset, origin); }
    qint32 read(void *buffer, qint32 count) override { return FImage.Read(buffer, count); }
    qint64 findMarker(qint64 from) override;
    void readWhole(const TPieceVisitor &visit) override { visit(FImage.Memory(), FImage.Size()); }
    TSaveReport saveWithByte(const TBytePatch &patch, const QString &path,
                             TReplaceMode mode) override;

private:
    TMemoryStream &FImage;
};
