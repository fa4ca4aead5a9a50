// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/fileidentity.h"
#include "toolkit/core/imagebuffer.h"
#include "toolkit/core/replacemode.h"

// Qt
#include <QString>
#include <QtGlobal>
// C++
#include <optional>

enum class TSeekOrigin
{
    Beginning,
    Current,
};

// The savegame image: a whole file held in memory with a current position.
//
// Sizes are 32-bit signed: a file above 2147483647 bytes is refused at load. The position may be
// set anywhere, past the end or before the start; it is kept in 64 bits so that no chain of
// seeks wraps around. A read delivers only bytes that lie inside the image.
class TMemoryStream
{
public:
    static constexpr qint64 MaxSize = 2147483647;

    qint32 Size() const { return qint32(FData.size()); }
    qint64 Position() const { return FPosition; }
    const char *Memory() const { return FData.data(); }

    // Sets the position to origin + offset and returns it.
    qint64 Seek(qint64 offset, TSeekOrigin origin);

    // Copies min(count, Size() - Position()) bytes when the position lies inside the image,
    // nothing otherwise, and advances the position by what it delivered.
    qint32 Read(void *buffer, qint32 count);

    // Overwrites bytes at the position, growing the image (with zeros between the old end and
    // the position) when the write runs past its end, and advances the position. Returns the
    // count written: 0 for a count of 0 or less or a position before the start. Throws TError,
    // leaving image and position as they were, when the write would end past MaxSize.
    qint32 Write(const void *buffer, qint32 count);

    // Replaces the contents by the whole file and sets the position to 0. Only a regular file
    // is read; anything else is refused without blocking, and so is a file that changes while
    // it is read. The image is a copy: later changes to the file do not reach it. On any error
    // the image is left as it was. Throws TFileOpenError, TFileReadError or TOutOfMemoryError.
    void LoadFromFile(const QString &path);

    // Writes every byte to a new file that takes the name path only once all bytes are on
    // disk; on failure the path keeps what it had and no temporary file is left. Whether an
    // existing file may be replaced is the mode's (saveFileAtomically in atomicsave.h; with
    // ReplaceLoadedFile only the file last loaded). A new file takes the permission bits of the
    // file last loaded, less the umask. Throws TFileWriteError, TFileExistsError for a name
    // taken under KeepExisting, or TFileChangedError.
    TSaveReport SaveToFile(const QString &path,
                           TReplaceMode mode = TReplaceMode::ReplaceExisting) const;

    // The file the image was last loaded from; nothing once it is emptied.
    const std::optional<TLoadedFile> &LoadedFile() const { return FLoadedFile; }

    // Size and position 0.
    void Clear();

private:
    TImageBuffer FData;
    qint64 FPosition = 0;
    std::optional<TLoadedFile> FLoadedFile;
};
