#include "toolkit/core/memorystream.h"

#include "toolkit/core/errors.h"

// Qt
#include <QDir>
#include <QFile>
#include <QSaveFile>
// C++
#include <algorithm>
#include <cstring>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

TFileOpenError tooLargeError(const QString &path)
{
    return TFileOpenError(QStringLiteral("Cannot open file %1: it is larger than %2 bytes")
                              .arg(nativePath(path))
                              .arg(TMemoryStream::MaxSize));
}

} // namespace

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
    std::memcpy(buffer, FData.constData() + FPosition, size_t(delivered));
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
    if (end > FData.size())
        FData.resize(end, '\0');
    std::memcpy(FData.data() + FPosition, buffer, size_t(count));
    FPosition = end;
    return count;
}

void TMemoryStream::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileOpenError(QStringLiteral("Cannot open file %1").arg(nativePath(path)));
    if (file.size() > MaxSize)
        throw tooLargeError(path);

    // Read in pieces up to one byte past the limit: a file that grows while it is read, or one
    // that reports no size at all (a device, a pipe), must not fill the memory first.
    constexpr qint64 pieceSize = 1 << 20;
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(file.size(), MaxSize) + pieceSize));
    for (;;) {
        const qint64 wanted = std::min(pieceSize, MaxSize + 1 - data.size());
        const qsizetype start = data.size();
        data.resize(start + qsizetype(wanted));
        const qint64 delivered = file.read(data.data() + start, wanted);
        if (delivered < 0)
            throw TFileReadError(QStringLiteral("Cannot read file %1: %2")
                                     .arg(nativePath(path), file.errorString()));
        data.resize(start + qsizetype(delivered));
        if (data.size() > MaxSize)
            throw tooLargeError(path);
        if (delivered == 0)
            break;
    }
    FData.swap(data);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const QString &path) const
{
    // Unbuffered, so that write() hands every byte to the file at once and its count is what
    // the file took. Through the write buffer a small image would be counted in full, and the
    // short write at commit (full disk, file-size limit) would go unnoticed: commit() would put
    // the stump in place and report success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw TFileWriteError(
            QStringLiteral("Cannot create file %1: %2").arg(nativePath(path), file.errorString()));
    const qint64 written = file.write(FData);
    if (written != FData.size() || !file.flush()) {
        // A write cut short sets no error of its own; the count tells what happened.
        const QString reason =
            file.error() != QFileDevice::NoError || written < 0
                ? file.errorString()
                : QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(FData.size());
        file.cancelWriting();
        throw TFileWriteError(
            QStringLiteral("Cannot write file %1: %2").arg(nativePath(path), reason));
    }
    if (!file.commit())
        throw TFileWriteError(
            QStringLiteral("Cannot write file %1: %2").arg(nativePath(path), file.errorString()));
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}
