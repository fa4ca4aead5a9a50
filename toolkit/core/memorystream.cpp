// SPDX-License-Identifier: MIT
#include "toolkit/core/memorystream.h"

#include "toolkit/core/atomicsave.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/fileload.h"

// C++
#include <algorithm>
#include <cstring>
#include <new>

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin)
{
    FPosition = (origin == TSeekOrigin::Beginning ? 0 : FPosition) + offset;
    return FPosition;
}

qint32 TMemoryStream::Read(void *buffer, qint32 count)
{
    if (count <= 0 || FPosition < 0 || FPosition >= FData.size())
        return 0;
    const auto delivered = qint32(std::min<qint64>(count, FData.size() - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, size_t(delivered));
    FPosition += delivered;
    return delivered;
}

qint32 TMemoryStream::Write(const void *buffer, qint32 count)
{
    if (count <= 0 || FPosition < 0)
        return 0;
    const qint64 end = FPosition + count;
    if (end > MaxSize)
        throw TError(QStringLiteral("The savegame image cannot grow beyond %1 bytes").arg(MaxSize));
    if (end > FData.size()) {
        // Grown by half again at least, so that writes that append stay cheap.
        const qint64 capacity = std::min(MaxSize, std::max(end, FData.capacity() * 3 / 2));
        if (!FData.reserve(capacity))
            throw std::bad_alloc();
        if (FPosition > FData.size())
            std::memset(FData.data() + FData.size(), 0, size_t(FPosition - FData.size()));
        FData.setSize(end);
    }
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    return count;
}

void TMemoryStream::LoadFromFile(const QString &path)
{
    TLoadedFile file;
    TImageBuffer loaded = loadFile(path, MaxSize, &file);
    FData.swap(loaded);
    FPosition = 0;
    FLoadedFile = file;
}

TSaveReport TMemoryStream::SaveToFile(const QString &path, TReplaceMode mode) const
{
    TSaveOptions options;
    options.mode = mode;
    if (FLoadedFile) {
        options.newFileMode = FLoadedFile->permissions;
        options.loadedFile = FLoadedFile->identity;
    }
    return saveFileAtomically(path, FData.data(), FData.size(), options);
}

void TMemoryStream::Clear()
{
    FData = TImageBuffer();
    FPosition = 0;
    FLoadedFile.reset();
}
